#include "frontend/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>

#include "frontend/ColorLabel.h"

namespace quillora {

namespace {

constexpr char kHidden[] = "quilloraHiddenFromAssistiveTools";

// A label that the keyboard and the mouse click: a link that may be pressed.
class LinkInterface final : public QAccessibleWidget {
 public:
  explicit LinkInterface(ColorLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

  QString text(QAccessible::Text kind) const override {
    const QString own = QAccessibleWidget::text(kind);
    if (kind == QAccessible::Name && own.isEmpty()) return label()->text();
    return own;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action == pressAction()) label()->click();
  }

 private:
  ColorLabel* label() const { return static_cast<ColorLabel*>(widget()); }
};

// A control that is not there for assistive tools.
class HiddenInterface final : public QAccessibleWidget {
 public:
  explicit HiddenInterface(QWidget* control) : QAccessibleWidget(control, QAccessible::NoRole) {}

  QAccessible::State state() const override {
    QAccessible::State hidden;
    hidden.invisible = true;
    return hidden;
  }
  QString text(QAccessible::Text) const override { return {}; }
  QStringList actionNames() const override { return {}; }
  void doAction(const QString&) override {}
};

QAccessibleInterface* makeInterface(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  if (widget->property(kHidden).toBool()) return new HiddenInterface(widget);
  auto* label = qobject_cast<ColorLabel*>(widget);
  if (label != nullptr && label->isLink()) return new LinkInterface(label);
  return nullptr;
}

}  // namespace

void describeAgain(QWidget* control) {
  // Qt keeps the first interface made for a control; the next query makes a
  // new one from what the control is now.
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(control)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
  }
}

void installAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(makeInterface);
}

void hideFromAssistiveTools(QWidget* control) {
  control->setProperty(kHidden, true);
  describeAgain(control);
}

}  // namespace quillora
