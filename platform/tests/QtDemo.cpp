// The backend's test program on screen: what the start-up test runs, and a quick look at the
// backend with a display.
#include "QtTestProgram.h"
#include "platform/qt/QtApplication.h"

int main(int argc, char** argv) {
    qtprogram::App app;
    return platform::qt::RunApplication(argc, argv, app);
}
