/*
 * Gives Qt an accessibility interface for the application object alone, through a factory
 * registered after the controls' one.
 */
#include "ui/reader/application_accessible.h"

#include <QAccessibleObject>
#include <QCoreApplication>

#include "ui/reader/accessibility_factory.h"

namespace ui {
namespace {

class ApplicationAccessible : public QAccessibleApplication {
public:
    QString text(QAccessible::Text t) const override {
        // Name and other texts still come from Qt.
        return t == QAccessible::Description ? QString() : QAccessibleApplication::text(t);
    }
};

QAccessibleInterface* MakeInterface(const QString& key, QObject* object) {
    // Qt asks again under each base class's name; only the object's own class name is answered,
    // and null leaves the object to other factories.
    if (!object || object != QCoreApplication::instance() ||
        key != QLatin1String(object->metaObject()->className()))
        return nullptr;
    return new ApplicationAccessible;
}

}  // namespace

void InstallAccessibility() {
    InstallControlsAccessibility();
    QAccessible::installFactory(MakeInterface);
}

}  // namespace ui
