// What the form's keyboard and focus rules are built on: an application event
// filter acting for one form.
#pragma once

#include <QObject>
#include <vector>

#include "ui/input/tab_order.h"

class QWidget;

namespace ui {

// Installed as an application event filter, so it sees an event before the
// control it is meant for; removed again when it goes, with the form whose
// child it is. The rules ask `tab_order` for the form's controls at every use.
class FormEventFilter : public QObject {
    Q_OBJECT
public:
    FormEventFilter(QWidget* form, TabOrderSource tab_order);
    ~FormEventFilter() override;

protected:
    QWidget* Form() const { return form_; }
    const std::vector<FocusStop>& TabOrder() const { return tab_order_(); }

private:
    QWidget* form_;
    TabOrderSource tab_order_;
};

}  // namespace ui
