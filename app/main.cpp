// qzn60: the program. The application object runs on the Qt backend, the only place the
// program names it.
#include "app/program/ProgramParts.h"
#include "app/shell/CQzn60App.h"
#include "platform/qt/QtApplication.h"

int main(int argc, char** argv) {
    CQzn60App app{ProgramComposition()};
    return platform::qt::RunApplication(argc, argv, app);
}
