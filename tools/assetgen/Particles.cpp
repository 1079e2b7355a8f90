// The burst of golden stars behind the "new best" crown.
#include <sstream>

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Stages.h"

namespace assetgen {

// Draws a soft white star and writes it with a matching plist of emitter settings, giving a
// particle effect its texture and its numbers. The star goes out first as a PNG; the table of
// entries is then turned into plist text in one pass, and the texture's name closes the
// dictionary. Both files land in "particle/", so the plist can name its picture without a folder.
void generateParticles(AssetTree& tree) {
    Surface star(64, 64);
    {
        Pen cr(star);
        // The glow goes down first, so the solid star lies over its middle. White leaves the tint
        // to the colour entries below.
        radialGlow(cr, 32, 32, 32, Rgb{1, 1, 1}, 0.55);
        starPath(cr, 32, 32, 30, 7, 4, 0);
        setColor(cr, Rgb{1, 1, 1});
        cairo_fill(cr);
    }
    tree.writePng("particle/levelup.png", star);
    struct Entry {
        const char* key;
        double value;
        bool integer;
    };
    // Every value is held as a double; `integer` alone decides which plist tag it gets.
    const Entry entries[] = {
        {"maxParticles", 90, true},
        {"duration", 0.25, false},
        {"emitterType", 0, true},
        {"particleLifespan", 1.1, false},
        {"particleLifespanVariance", 0.4, false},
        {"angle", 90, false},
        {"angleVariance", 180, false},
        {"speed", 420, false},
        {"speedVariance", 160, false},
        {"sourcePositionx", 0, false},
        {"sourcePositiony", 0, false},
        {"sourcePositionVariancex", 30, false},
        {"sourcePositionVariancey", 30, false},
        {"gravityx", 0, false},
        {"gravityy", -520, false},
        {"radialAcceleration", -60, false},
        {"radialAccelVariance", 20, false},
        {"tangentialAcceleration", 0, false},
        {"tangentialAccelVariance", 40, false},
        {"startParticleSize", 40, false},
        {"startParticleSizeVariance", 16, false},
        {"finishParticleSize", 10, false},
        {"finishParticleSizeVariance", 6, false},
        {"rotationStart", 0, false},
        {"rotationStartVariance", 180, false},
        {"rotationEnd", 360, false},
        {"rotationEndVariance", 180, false},
        {"startColorRed", 1, false},
        {"startColorGreen", 0.86, false},
        {"startColorBlue", 0.45, false},
        {"startColorAlpha", 1, false},
        {"startColorVarianceRed", 0, false},
        {"startColorVarianceGreen", 0.1, false},
        {"startColorVarianceBlue", 0.3, false},
        {"startColorVarianceAlpha", 0, false},
        {"finishColorRed", 1, false},
        {"finishColorGreen", 0.55, false},
        {"finishColorBlue", 0.2, false},
        {"finishColorAlpha", 0, false},
        {"finishColorVarianceRed", 0, false},
        {"finishColorVarianceGreen", 0.1, false},
        {"finishColorVarianceBlue", 0.1, false},
        {"finishColorVarianceAlpha", 0, false},
        {"blendFuncSource", 770, true},
        {"blendFuncDestination", 1, true},
    };
    std::ostringstream xml;
    xml << plistHeader() << "<dict>\n";
    for (const Entry& e : entries) {
        xml << "    <key>" << e.key << "</key>\n";
        // The cast drops any fraction, so flag whole numbers only: maxParticles becomes
        // <integer>90</integer>, while duration stays <real>0.25</real>.
        if (e.integer)
            xml << "    <integer>" << int(e.value) << "</integer>\n";
        else
            xml << "    <real>" << e.value << "</real>\n";
    }
    // Keep this name in step with the PNG written above, or the plist will point at a picture that
    // is not there.
    xml << "    <key>textureFileName</key>\n    <string>levelup.png</string>\n</dict>\n</plist>\n";
    tree.writeText("particle/levelup.plist", xml.str());
}

}  // namespace assetgen
