// Another program on the display: writes the bytes the clipboard holds in one type to a file,
// as a program pasting a picture reads them. Usage: clipboard_reader TYPE FILE.
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) return 2;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    const QByteArray bytes = mime ? mime->data(QString::fromUtf8(argv[1])) : QByteArray();
    if (bytes.isEmpty()) return 3;
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) return 4;
    return 0;
}
