/*
 * Places a D-Bus object of our own in front of the one through which Qt's bridge serves accessible
 * objects. When accessibility turns on, a timed search looks for the bridge's object, and PutGate
 * swaps the gate in at the same path, keeping a pointer to the bridge. From then on handleMessage
 * turns a message's path into an edit box, lets Answer try the call and passes on whatever Answer
 * declines.
 */
#include "ui/controls/atspi_gate.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "ui/controls/edit_accessible.h"

namespace ui {
namespace {

// Where and on which connection Qt's bridge serves the accessible objects:
// each object at the prefix and its accessible id.
const QString kBridgeConnection = QStringLiteral("a11y");
const QString kAccessiblePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString kTextInterface = QStringLiteral("org.a11y.atspi.Text");
const QString kEditableTextInterface = QStringLiteral("org.a11y.atspi.EditableText");

// AT-SPI's coordinate types.
constexpr unsigned kCoordWindow = 1;
constexpr unsigned kCoordParent = 2;

// The bridge registers soon after accessibility turns on; it is looked for
// this often, this many times.
constexpr int kLookInterval_ms = 100;
constexpr int kLooks = 100;

// Null for a path that is not the prefix, a slash and a decimal id, and for an id whose object is
// not an edit box; the call then goes to the bridge.
EditAccessible* BoxAt(const QString& path) {
    if (!path.startsWith(kAccessiblePath + QLatin1Char('/'))) return nullptr;
    bool number = false;
    const uint id = QStringView(path).mid(kAccessiblePath.size() + 1).toUInt(&number);
    if (!number) return nullptr;
    return dynamic_cast<EditAccessible*>(QAccessible::accessibleInterface(QAccessible::Id(id)));
}

// The first `length` characters (code points) of `text`; all of it for a
// length below 0 or beyond it.
QString Leading(const QString& text, int length) {
    if (length < 0) return text;
    int units = 0;
    // A surrogate pair is one character but two units: for a letter, an emoji and a letter with
    // length 2, units goes 0, 1, 3, so the emoji is kept whole.
    for (int n = 0; n < length && units < text.size(); ++n)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return text.left(units);
}

// Moves the origin to the window's or parent's top left corner: a rect at (130, 240) under a
// window at (100, 200) becomes (30, 40). For other types it stays as it came.
QRect InCoordinates(EditAccessible& box, QRect rect, unsigned coordType) {
    QAccessibleInterface* upper = nullptr;
    if (coordType == kCoordWindow)
        upper = QAccessible::queryAccessibleInterface(qobject_cast<QWidget*>(box.object())->window());
    if (coordType == kCoordParent) upper = box.parent();
    if (upper) rect.translate(-upper->rect().topLeft());
    return rect;
}

// The calls the box answers itself: the reply's arguments, or none for a
// call it leaves to the bridge.
std::optional<QVariantList> Answer(EditAccessible& box, const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    const QString call = message.member();
    const auto arg = [&args](int i) { return i < args.size() ? args.at(i) : QVariant(); };
    // The argument count is part of each match, so a call of another shape goes to the bridge.
    if (message.interface() == kTextInterface && call == QLatin1String("GetRangeExtents") &&
        args.size() == 3) {
        QRect rect = box.RangeRect(arg(0).toInt(), arg(1).toInt());
        // Answered here even with nothing to show, as passing it on would start the bridge's walk
        // through the range.
        if (rect.isNull()) return QVariantList{-1, -1, 0, 0};
        rect = InCoordinates(box, rect, arg(2).toUInt());
        return QVariantList{rect.x(), rect.y(), rect.width(), rect.height()};
    }
    if (message.interface() != kEditableTextInterface) return std::nullopt;
    if (call == QLatin1String("SetTextContents") && args.size() == 1)
        return QVariantList{box.Replace(0, -1, arg(0).toString())};
    // Inserting replaces the empty range at the position: InsertText(3, "abcd", 2) becomes
    // Replace(3, 3, "ab").
    if (call == QLatin1String("InsertText") && args.size() == 3)
        return QVariantList{
            box.Replace(arg(0).toInt(), arg(0).toInt(), Leading(arg(1).toString(), arg(2).toInt()))};
    if (call == QLatin1String("DeleteText") && args.size() == 2)
        return QVariantList{box.Replace(arg(0).toInt(), arg(1).toInt(), {})};
    if (call == QLatin1String("CutText") && args.size() == 2) {
        // Read before the text is removed, and put on the clipboard only after a successful
        // removal, so a refused cut leaves the clipboard alone.
        const QString cut = box.text(arg(0).toInt(), arg(1).toInt());
        const bool done = box.Replace(arg(0).toInt(), arg(1).toInt(), {});
        if (done) QGuiApplication::clipboard()->setText(cut);
        return QVariantList{done};
    }
    if (call == QLatin1String("PasteText") && args.size() == 1)
        return QVariantList{
            box.Replace(arg(0).toInt(), arg(0).toInt(), QGuiApplication::clipboard()->text())};
    return std::nullopt;
}

class Gate : public QDBusVirtualObject {
public:
    explicit Gate(QDBusVirtualObject* bridge) : QDBusVirtualObject(qApp), bridge_(bridge) {}

    QString introspect(const QString& path) const override {
        return bridge_ ? bridge_->introspect(path) : QString();
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (EditAccessible* box = BoxAt(message.path())) {
            if (const std::optional<QVariantList> reply = Answer(*box, message)) {
                connection.send(message.createReply(*reply));
                return true;
            }
        }
        // On false, QtDBus itself sends the caller an error.
        return bridge_ && bridge_->handleMessage(message, connection);
    }

private:
    // Not owned: it turns null if the bridge is deleted, and calls meant for it then go unhandled.
    QPointer<QDBusVirtualObject> bridge_;
};

QPointer<Gate> g_gate;

// True once the gate stands in front of the bridge.
bool PutGate() {
    // Looks the connection up by name without opening it, so it is not connected until the bridge
    // has made it.
    QDBusConnection bus(kBridgeConnection);
    if (!bus.isConnected()) return false;
    QObject* served = bus.objectRegisteredAt(kAccessiblePath);
    // Without the null check, an unserved path would equal a still empty g_gate and end the
    // search.
    if (served && served == g_gate) return true;
    auto* bridge = qobject_cast<QDBusVirtualObject*>(served);
    if (!bridge) return false;
    // The path must be free before the gate can register there; if that fails, the bridge is put
    // back so that objects stay served.
    bus.unregisterObject(kAccessiblePath);
    auto* gate = new Gate(bridge);
    if (!bus.registerVirtualObject(kAccessiblePath, gate, QDBusConnection::SubPath)) {
        delete gate;
        bus.registerVirtualObject(kAccessiblePath, bridge, QDBusConnection::SubPath);
        return false;
    }
    // An old gate exists here only if another object has since taken the path.
    delete g_gate;
    g_gate = gate;
    return true;
}

// Looks at once, then after each interval: 100 looks with 99 waits of 100 ms, about 10 seconds.
// Turning accessibility off ends the search early.
void LookForBridge(int looks_left) {
    if (PutGate() || looks_left <= 1 || !QAccessible::isActive()) return;
    QTimer::singleShot(kLookInterval_ms, qApp, [looks_left] { LookForBridge(looks_left - 1); });
}

class ActivationWatch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        // The bridge registers right after it turns accessibility on.
        if (active) QTimer::singleShot(0, qApp, [] { LookForBridge(kLooks); });
    }
};

}  // namespace

void GuardAccessibilityBridge() {
    // Static because Qt keeps only the pointer.
    static ActivationWatch watch;
    QAccessible::installActivationObserver(&watch);
    // Accessibility that is already on sends the new observer no change, so the search starts
    // here.
    if (QAccessible::isActive()) QTimer::singleShot(0, qApp, [] { LookForBridge(kLooks); });
}

}  // namespace ui
