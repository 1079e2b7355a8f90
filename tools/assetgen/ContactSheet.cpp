// One picture of every sprite frame with its name, for reviewing the art at a glance.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Stages.h"
#include "tools/assetgen/Text.h"

namespace assetgen {

void writeContactSheet(const AssetTree& tree, const std::string& path) {
    const int cellW = 240, cellH = 150, imgH = 112, cols = 10;
    size_t total = 0;
    // Counting ten extra per atlas covers partly filled rows. Atlases of 3 and 12 frames give a
    // total of 35 and so 6 rows, of which 5 are used; the estimate may leave spare rows but never
    // falls short.
    for (const auto& [atlas, frames] : tree.atlases())
        total += frames.size() + cols;  // a header row each
    int rows = int((total + cols - 1) / cols) + int(tree.atlases().size());
    Surface sheet(cols * cellW, rows * cellH);
    Pen cr(sheet);
    setColor(cr, hex(0x2B2B33));
    cairo_paint(cr);
    TextStyle label;
    label.size = 13;
    label.bold = false;
    label.families = "DejaVu Sans";
    label.outlineWidth = 0;
    label.shadowAlpha = 0;
    label.maxWidth = cellW - 6;
    label.top = label.bottom = Rgb{0.92, 0.92, 0.92};
    TextStyle header = label;
    header.size = 30;
    header.bold = true;
    header.maxWidth = cols * cellW;
    int row = 0;
    for (const auto& [atlas, frames] : tree.atlases()) {
        Surface h = renderText(atlas + "  (" + std::to_string(frames.size()) + " frames)", header);
        paintAt(cr, h, 10, row * cellH + (cellH - h.height()) / 2.0);
        // The header takes a full row, so the cells of this atlas start on the next one.
        ++row;
        for (size_t i = 0; i < frames.size(); ++i) {
            int cx = int(i % cols) * cellW, cy = (row + int(i / cols)) * cellH;
            // Checkerboard behind the picture shows its transparency.
            for (int ty = 0; ty < imgH; ty += 8)
                for (int tx = 0; tx < cellW - 8; tx += 8) {
                    setColor(cr, ((tx + ty) / 8) % 2 ? hex(0x55555F) : hex(0x45454F));
                    cairo_rectangle(cr, cx + 4 + tx, cy + 4 + ty, 8, 8);
                    cairo_fill(cr);
                }
            const Surface& img = frames[i].image;
            // Shrinks large pictures to the cell and never enlarges small ones. A 300 x 300
            // picture gets the factor 112/300 and is shown at 112 x 112.
            double k = std::min({1.0, double(cellW - 8) / img.width(), double(imgH) / img.height()});
            cairo_save(cr);
            // Centres the scaled picture in the 232 x 112 checkerboard. The shift comes before the
            // scale, so it is in sheet pixels.
            cairo_translate(cr, cx + 4 + (cellW - 8 - img.width() * k) / 2,
                            cy + 4 + (imgH - img.height() * k) / 2);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, img.get(), 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            Surface t = renderText(frames[i].name, label);
            paintAt(cr, t, cx + 3, cy + imgH + 8);
        }
        // Rounds up to whole rows: 12 frames take 2, and the next header goes below them.
        row += int((frames.size() + cols - 1) / cols);
    }
    cairo_surface_flush(sheet.get());
    sheet.writePng(path);
}

}  // namespace assetgen
