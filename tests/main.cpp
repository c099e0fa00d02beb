/*
 * Runs all tests in one QApplication, offscreen unless a platform is already set, after the forms
 * layer's set-up.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/steuerelemente.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    plat::AnwendungEinrichten();
    return RUN_ALL_TESTS();
}
