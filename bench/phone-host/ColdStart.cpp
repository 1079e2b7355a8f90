// Cold start of the phone host beside the desktop's, whole processes: the JVM, System.loadLibrary
// of libgame.so and the library driven from the host's GL thread, against `game --headless --host
// desktop` (the runner with the JVM of the desktop host), each to frame 93 (the splash's load list
// done, a saved board taking touches) and out. Stepped/headless frames are not paced, so this is
// the start-up's cost. Runs go in pairs, the order alternating, and the pairs' differences are
// reported with the spread: this machine's speed drifts.
//   phone_host_cold_start [pairs]   (default 10)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string kBin = std::string(GAME_BINARY_DIR) + "/bin/";
// A resumed game: no tutorial, a saved board of two rows.
const char* const kBoard =
    " --set toturialGuided=bool:true --set "
    "'gameInfo=string:0;3&1&0&0&3&0,2&2&1&4&6&0;2&1&-1&0&2&0,2&2&-1&4&6&0;0'";

struct Run {
    double wallMs = -1;
    double sinceLoadMs = -1;  // the phone host's own figure from System.loadLibrary
};

Run timed(const std::string& command, bool phone) {
    Run run;
    const auto start = std::chrono::steady_clock::now();
    FILE* out = popen((command + " 2>&1").c_str(), "r");
    if (!out)
        return run;
    char line[4096];
    while (std::fgets(line, sizeof line, out)) {
        const std::string text = line;
        const size_t at = text.find(" frames, ");
        if (phone && text.rfind("phone host: played 93", 0) == 0 && at != std::string::npos)
            run.sinceLoadMs = std::atof(text.c_str() + at + 9);
    }
    const int status = pclose(out);
    const auto end = std::chrono::steady_clock::now();
    if (status == 0)
        run.wallMs = std::chrono::duration<double, std::milli>(end - start).count();
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void report(const char* what, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::printf("%-44s min %7.1f  median %7.1f  max %7.1f ms  (%zu runs)\n", what, values.front(),
                median(values), values.back(), values.size());
}

}  // namespace

int main(int argc, char** argv) {
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::string script = "/tmp/phone_host_cold_start_script.txt";
    std::ofstream(script) << "wait 1.55\n";  // 93 frames
    const std::string desktop = "'" + kBin + "game' --headless --frames 93 --host desktop" + kBoard;
    const std::string phone = "'" + kBin + "phone-host' --stepped --script " + script + kBoard;
    std::vector<double> desktopMs, phoneMs, sinceLoadMs, differences;
    for (int i = 0; i < pairs; ++i) {
        Run d, p;
        if (i % 2 == 0) {
            d = timed(desktop, false);
            p = timed(phone, true);
        } else {
            p = timed(phone, true);
            d = timed(desktop, false);
        }
        if (d.wallMs < 0 || p.wallMs < 0 || p.sinceLoadMs < 0) {
            std::fprintf(stderr, "pair %d: a run failed (desktop %.1f, phone host %.1f ms)\n", i, d.wallMs,
                         p.wallMs);
            return 1;
        }
        desktopMs.push_back(d.wallMs);
        phoneMs.push_back(p.wallMs);
        sinceLoadMs.push_back(p.sinceLoadMs);
        differences.push_back(p.wallMs - d.wallMs);
    }
    report("desktop: game --headless --host desktop", desktopMs);
    report("phone host: whole process", phoneMs);
    report("phone host: System.loadLibrary to frame 93", sinceLoadMs);
    report("paired difference (phone host - desktop)", differences);
    return 0;
}
