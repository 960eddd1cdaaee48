// quillbox: started by the user it is the launcher; started by the
// launcher it is the shell.
#include "launcher/launcher.h"
#include "shell/shell_main.h"

int main(int argc, char** argv) {
  launcher::Start start = launcher::Main(argc, argv);
  if (!start.isShell()) return start.exitCode();
  return shell::ShellMain(start);
}
