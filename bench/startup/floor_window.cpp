// The toolkit's floor for the calculator's start-up: a plain Qt 6 window with
// the same widgets as the calculator (three line edits, four push buttons, a
// group box, three labels) at the same places, with the same caption, fonts
// and style, built by this project with its flags, and nothing else: no
// layout data, no palette of its own, no icon; a button sets the result box
// to a fixed text, as the plain peer of a press (bench/press/press.sh).
#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QWidget>

namespace {

QFont Font(int pixels, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

template <class Widget>
Widget* Place(QWidget* window, int left, int top, int width, int height, const QFont& font) {
    auto* widget = new Widget(window);
    widget->setGeometry(left, top, width, height);
    widget->setFont(font);
    return widget;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Калькулятор(Простой)"));
    window.setFont(Font(11, false));
    Place<QLabel>(&window, 8, 16, 142, 13, Font(11, true))->setText(QStringLiteral("Введите первое число :"));
    Place<QLabel>(&window, 8, 56, 141, 13, Font(11, true))->setText(QStringLiteral("Введите второе число :"));
    Place<QLabel>(&window, 32, 168, 155, 37, Font(32, true))->setText(QStringLiteral("Результат"));
    Place<QGroupBox>(&window, 8, 88, 201, 73, Font(11, false))->setTitle(QStringLiteral("Функции"));
    Place<QLineEdit>(&window, 8, 8, 201, 32, Font(19, false));
    const char* operations[] = {"+", "-", "*", "/"};
    QPushButton* buttons[4];
    for (int i = 0; i < 4; ++i) {
        buttons[i] = Place<QPushButton>(&window, 16 + 48 * i, 112, 41, 33, Font(19, true));
        buttons[i]->setText(QString::fromLatin1(operations[i]));
    }
    Place<QLineEdit>(&window, 8, 48, 201, 32, Font(19, false));
    auto* result = Place<QLineEdit>(&window, 32, 208, 153, 32, Font(19, false));
    // What 2 and 4 give, so that "*" and "/" in turn change the text.
    const char* results[] = {"6", "-2", "8", "0.5"};
    for (int i = 0; i < 4; ++i) {
        const QString text = QString::fromLatin1(results[i]);
        QObject::connect(buttons[i], &QPushButton::clicked, result,
                         [result, text] { result->setText(text); });
    }
    window.move(192, 124);
    window.resize(231, 290);
    window.show();
    return application.exec();
}
