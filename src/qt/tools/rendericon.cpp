// Build step: draws the program's SVG icon in the sizes title bars and task lists use, as a
// C++ source of premultiplied ARGB pixels, so that the program shows its icon without
// parsing SVG or decoding an image file at every start.
// Usage: rendericon icon.svg out.inc size...
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fputs("usage: rendericon icon.svg out.inc size...\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "rendericon: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string out = "// Drawn by rendericon from the program's SVG icon.\n";
    std::string list;
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || size > 256) {
            std::fprintf(stderr, "rendericon: bad size %s\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        const std::string name = "kIcon" + std::to_string(size);
        out += "const unsigned int " + name + "[] = {";
        for (int y = 0; y < size; ++y) {
            const auto *line = reinterpret_cast<const unsigned int *>(image.constScanLine(y));
            out += "\n   ";
            for (int x = 0; x < size; ++x) {
                char number[16];
                std::snprintf(number, sizeof number, " 0x%08x,", line[x]);
                out += number;
            }
        }
        out += "\n};\n";
        list += "    {" + std::to_string(size) + ", " + name + "},\n";
    }
    out += "const IconImage kIconImages[] = {\n" + list + "};\n";
    FILE *file = std::fopen(argv[2], "wb");
    if (!file || std::fwrite(out.data(), 1, out.size(), file) != out.size() || std::fclose(file) != 0) {
        std::fprintf(stderr, "rendericon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
