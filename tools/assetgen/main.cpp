// assetgen: writes the game's whole asset tree (pictures, atlases, fonts, sounds, animations,
// particles) and copies the hand-written data beside it.
//
//   assetgen --source <repo>/assets --out <tree> [--contact-sheet sheet.png] [--lame /usr/bin/lame]
//
// The tree is built in "<tree>.tmp" and swapped in at the end, so a failed run never leaves a
// half-written tree behind.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "tools/assetgen/AssetTree.h"
#include "tools/assetgen/Stages.h"

namespace fs = std::filesystem;

namespace {

// Reads the options, then runs the stages one after another on a single AssetTree: copied data,
// pictures, fonts, animations, particles, sounds and finally the atlases. Optional previews are
// drawn from the finished tree before it takes the place of the output directory. The exit status
// is 2 for a bad command line, 1 for an exception and 0 for success.
int usage() {
    std::fprintf(stderr, "usage: assetgen --source DIR --out DIR [--contact-sheet FILE] [--lame PATH]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string source, out, sheet, lame = "lame";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Each option takes a value, so a name in last place ends here, before argv[++i] could
        // step past the arguments.
        if (i + 1 >= argc)
            return usage();
        if (a == "--source")
            source = argv[++i];
        else if (a == "--out")
            out = argv[++i];
        else if (a == "--contact-sheet")
            sheet = argv[++i];
        else if (a == "--lame")
            lame = argv[++i];
        else
            return usage();
    }
    if (source.empty() || out.empty())
        return usage();
    auto start = std::chrono::steady_clock::now();
    std::string timings;
    // Appends a piece like " copyData 0.3s" to timings, which is printed only in the closing line.
    // If the stage throws, nothing is added and the exception goes on to the catch below.
    auto timed = [&timings](const char* stage, const auto& run) {
        auto t0 = std::chrono::steady_clock::now();
        run();
        char line[96];
        std::snprintf(line, sizeof line, " %s %.1fs", stage,
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        timings += line;
    };
    try {
        std::string tmp = out + ".tmp";
        // A failed run leaves its directory behind; without this, its old files would be swapped
        // in with the new ones.
        fs::remove_all(tmp);
        fs::create_directories(tmp);
        assetgen::AssetTree tree(tmp);
        assetgen::WordTable words = assetgen::readWordTable(source);
        timed("copyData", [&] { assetgen::copyData(tree, source); });
        timed("generateCells", [&] { assetgen::generateCells(tree); });
        timed("generateGameUi", [&] { assetgen::generateGameUi(tree); });
        timed("generateScreens", [&] { assetgen::generateScreens(tree); });
        timed("generateWorded", [&] { assetgen::generateWorded(tree, words); });
        timed("generateFonts", [&] { assetgen::generateFonts(tree); });
        timed("generateAnimations", [&] { assetgen::generateAnimations(tree); });
        timed("generateParticles", [&] { assetgen::generateParticles(tree); });
        // The work directory is named after out, not tmp, which keeps it out of the tree that gets
        // renamed; it is removed after the swap.
        timed("generateSounds", [&] { assetgen::generateSounds(tree, out + ".work", lame); });
        // Comes after the stages that add frames, since each frame only names the atlas it belongs
        // to.
        timed("writeAtlases", [&] { tree.writeAtlases(2048); });
        // Previews run before the swap, so an exception in one leaves the previous output in
        // place.
        if (!sheet.empty()) {
            assetgen::writeContactSheet(tree, sheet);
            // replace_filename changes a temporary path, so sheet stays as given: "a/sheet.png"
            // puts this preview at "a/asset_scene_preview.png".
            assetgen::writeScenePreview(tree,
                                        fs::path(sheet).replace_filename("asset_scene_preview.png").string());
            assetgen::writeAnimationPreview(
                tree, fs::path(sheet).replace_filename("asset_animation_preview.png").string());
            assetgen::writeSplashPreview(
                tree, fs::path(sheet).replace_filename("asset_splash_preview.png").string());
            {
                // One sheet per language of its worded pictures in place; one thread each.
                std::vector<std::future<void>> sheets;
                // The workers share the tree, which writeWordsSheet takes as const, and the stem
                // in the file name keeps their outputs apart.
                for (const std::string& stem : words.stems)
                    sheets.push_back(std::async(std::launch::async, [&tree, &sheet, stem] {
                        assetgen::writeWordsSheet(
                            tree, fs::path(sheet).replace_filename("asset_words_" + stem + ".png").string(),
                            stem);
                    }));
                for (auto& w : sheets)
                    w.get();
            }
            // stem is a std::string so that the literals below can be joined to it with +.
            for (std::string stem : {"english", "arabic"}) {
                assetgen::writeDialogPreview(
                    tree, fs::path(sheet).replace_filename("asset_dialog_preview_" + stem + ".png").string(),
                    stem);
                assetgen::writeOverPreview(
                    tree, fs::path(sheet).replace_filename("asset_over_preview_" + stem + ".png").string(),
                    stem);
            }
        }
        // The old tree has to go first, because a directory cannot be renamed over one that still
        // has files in it.
        fs::remove_all(out);
        fs::rename(tmp, out);
        fs::remove_all(out + ".work");
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("assetgen: %zu files in %s (%.1f s:%s)\n", tree.files().size(), out.c_str(), s,
                    timings.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
