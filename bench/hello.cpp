// A Qt hello world, built as the program is: the start-up benchmark's reference.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Hello, world"));
    label.show();
    return QApplication::exec();
}
