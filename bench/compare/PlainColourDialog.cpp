// A plain Qt Widgets program showing an embedded QColorDialog, for comparing
// first frames: with --screenshot FILE it shows the window, saves a picture
// of its first frame and quits, as tintaro-panel does.
#include <QApplication>
#include <QColorDialog>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const char* screenshot = nullptr;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0)
            screenshot = argv[i + 1];

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* dialog = new QColorDialog(QColor(255, 128, 0), &window);
    dialog->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    dialog->setWindowFlags(Qt::Widget);
    layout->addWidget(dialog);
    window.show();
    if (screenshot) {
        QTimer::singleShot(0, &window, [&window, screenshot] {
            window.grab().save(QString::fromLocal8Bit(screenshot));
            QApplication::quit();
        });
    }
    return app.exec();
}
