// Qt's own texts in the user's language: the edit boxes' context menu, the
// message boxes' buttons. The window's captions and the failure messages are
// the program's own and stay as they are.
#pragma once

namespace ui {

// Installs Qt's translation (qtbase_<language>.qm from Qt's translations
// folder) for the locale's user-interface languages, the first one found.
// Without one, Qt's texts stay English. Returns whether one was installed.
bool LoadQtTranslations();

}  // namespace ui
