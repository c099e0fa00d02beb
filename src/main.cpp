/*
 * Starts the Qt application, sets up the platform layer and the window icon, then shows and
 * centres the main window before entering the event loop.
 */
#include <QApplication>
#include <QIcon>

#include "quelmwarte.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    plat::AnwendungEinrichten();
    QApplication::setWindowIcon(QIcon(":/quelmwarte.ico"));
    Quelmwarte programm;
    programm.form.show();
    programm.form.Zentrieren();
    return app.exec();
}
