// Build-time tool: writes the game's icon as an SVG and as PNGs of the sizes given, for install.
//   citybus_icon OUTDIR NAME SIZE...   → OUTDIR/NAME.svg, OUTDIR/NAME-SIZE.png
#include "app/GameIcon.h"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: citybus_icon OUTDIR NAME SIZE...\n";
        return 2;
    }
    const std::string dir = argv[1];
    const std::string name = argv[2];
    std::ofstream svg(dir + "/" + name + ".svg");
    svg << citybus::GameIcon::Svg();
    if (!svg) {
        std::cerr << "citybus_icon: cannot write " << dir << "/" << name << ".svg\n";
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = std::stoi(argv[i]);
        const std::string path = dir + "/" + name + "-" + argv[i] + ".png";
        if (size < 8 || size > 1024 || !citybus::PngWriter::Write(path, citybus::GameIcon::Render(size))) {
            std::cerr << "citybus_icon: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
