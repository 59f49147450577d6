// A minimal Qt Widgets window, the yardstick of the start-up figures: an
// application, one window with a label and a button, shown.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("minimal"));
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel(QStringLiteral("Выберите урок")));
  layout->addWidget(new QPushButton(QStringLiteral("Выход")));
  window.resize(377, 294);
  window.show();
  return app.exec();
}
