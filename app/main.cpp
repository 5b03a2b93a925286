// The program: start-up, the main window, the event loop, the end.
#include "app/Unit1.h"
#include "ui/shell/application.h"
#include "ui/shell/startup.h"

TForm1* Form1 = nullptr;

int main(int argc, char** argv) {
    ui::StartProcess(argc, argv);
    Application->Initialize();
    Application->CreateMainWindow(Form1);
    Application->RunEventLoop();
    Application->EndProgram();
}
