/*
 * Ties an application-wide event filter to a form's life: construction installs it, destruction
 * removes it.
 */
#include "ui/input/form_event_filter.h"

#include <QApplication>
#include <QWidget>

namespace ui {

FormEventFilter::FormEventFilter(QWidget* form, TabOrderSource tab_order)
    : QObject(form), form_(form), tab_order_(std::move(tab_order)) {
    qApp->installEventFilter(this);
}

FormEventFilter::~FormEventFilter() { qApp->removeEventFilter(this); }

}  // namespace ui
