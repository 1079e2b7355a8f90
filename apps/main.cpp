#include "engine/base/Log.h"

int main() {
    eng::log("game: the desktop platform is not built yet");
    return 0;
}
