// Build tool: writes the program's icon as a PNG for the desktop's icon theme.
#include <QImage>
#include <cstdio>

#include "app/MAINICON.xpm"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon_png OUTPUT.png\n");
        return 2;
    }
    QImage icon(MAINICON);
    return !icon.isNull() && icon.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
