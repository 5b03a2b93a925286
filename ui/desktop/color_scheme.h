// The desktop's colour preference, light or dark, followed while the program
// runs. Read without GTK: from the XDG desktop portal's settings
// (org.freedesktop.appearance color-scheme, 1 = prefer dark) and its
// SettingChanged signal; where no portal answers, from GNOME's interface
// settings (gsettings); on KDE the colours themselves come from its kdeglobals
// files (kde_palette.h), read at the start and on each change of the scheme.
#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;
class QWidget;

namespace ui {

class DesktopColorScheme : public QObject {
    Q_OBJECT
public:
    explicit DesktopColorScheme(QObject* parent = nullptr);

    // Asks the desktop; the answers arrive later through the event loop and
    // are applied as they come. Nothing here waits.
    void Start();

private slots:
    void SettingChanged(const QDBusMessage& signal);  // (namespace, key, value)

private:
    void Read(const char* method);
    void ReadAnswered(QDBusPendingCallWatcher* watcher, const char* method);
    void ReadGnomeSettings();
    void Follow(int color_scheme);  // the portal's value: 0 none, 1 dark, 2 light

    bool kde_colors_ = false;  // KDE's files gave the colours
};

// Starts following the desktop's colours once `window` (with its native
// window created, not yet shown) has painted its first frame, so the first
// paint never waits for the desktop; until the answer comes (a few
// milliseconds) the window shows the palette Qt started with. A window shown
// already starts at the next turn of the event loop.
void FollowDesktopColorScheme(QWidget& window);

// Whether the value of GNOME's color-scheme setting, as `gsettings get`
// prints it ('prefer-dark', 'default', ...), asks for dark colours.
bool GnomeSettingPrefersDark(const QString& printed);

}  // namespace ui
