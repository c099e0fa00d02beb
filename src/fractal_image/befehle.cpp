// The small commands of the main window: end the program, clear the main picture, info box.
#include <QMessageBox>

#include "fractal_image/fraktalbild.h"

void FraktalBild::cmdEnde_Click() {
    f_.Beenden();
}

void FraktalBild::Command7_Click() {
    f_.picQuelm[0]->Cls();
}

void FraktalBild::Command8_Click() {
    QMessageBox box(&f_);
    box.setWindowTitle(QStringLiteral("Programmiert von"));
    box.setTextFormat(Qt::PlainText);
    box.setText(QStringLiteral("Quelmwarte – programmiert vom Quelmwarte-Team"));
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    // Modal: the window takes no input, and a build waiting in its yield goes on only after it.
    box.exec();
}
