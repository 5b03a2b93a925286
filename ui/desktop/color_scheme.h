// The desktop's colours, light or dark or KDE's own, followed while the
// program runs. Read without GTK, from an ordered list of sources
// (color_scheme.cpp), the first that answers deciding: KDE's kdeglobals files
// (kde_palette.h), the XDG desktop portal's settings over D-Bus
// (org.freedesktop.appearance color-scheme), and GNOME's interface settings
// through gsettings. The portal's SettingChanged signal starts a new reading,
// with the value it sends standing in for the portal's answer.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace ui {

class ColorReading;

class DesktopColorScheme : public QObject {
    Q_OBJECT
public:
    // Follows the desktop through `bus`: the session bus, or a test's own. A
    // bus that is not connected leaves the portal out.
    explicit DesktopColorScheme(const QDBusConnection& bus, QObject* parent = nullptr);

    // Asks the desktop; the answers arrive later through the event loop and
    // are applied as they come. Nothing here waits, on the bus or elsewhere.
    void Start();

private slots:
    void SettingChanged(const QDBusMessage& signal);      // (namespace, key, value)
    void PortalOwnerChanged(const QDBusMessage& signal);  // (name, old owner, new owner)

private:
    // Learns the portal's unique name, which its signals come from (an
    // answer of the portal's tells it too).
    void AskPortalOwner();
    // Asks the sources in their order; `changed` is the value the portal has
    // just sent, or invalid for none. A reading still under way is dropped,
    // so a late answer never undoes a newer one.
    void Read(const QVariant& changed);

    QDBusConnection bus_;
    QString portal_;  // the portal's unique name on the bus, once known
    QPointer<ColorReading> reading_;
};

// Starts following the desktop's colours, through the session bus, once
// `window` (with its native window created, not yet shown) has painted its
// first frame, so the first paint never waits for the desktop; until the
// answer comes (a few milliseconds) the window shows the palette Qt started
// with. A window shown already starts at the next turn of the event loop. The
// following ends with the window.
void FollowDesktopColorScheme(QWidget& window);
// The same through `bus`.
void FollowDesktopColorScheme(QWidget& window, const QDBusConnection& bus);

}  // namespace ui
