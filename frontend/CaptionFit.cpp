/*
 * Measures each named control of a window against the room it is shown in and gathers one readable
 * line per fault. clippedCaptions() walks every descendant, skips unnamed controls, windows and
 * controls marked as unmeasured, and checks each remaining control against its parent's rect
 * unless it is allowed outside. It then hands labels, buttons, Frames and group boxes to their own
 * checks. Two dynamic properties, set by allowOutsideParent() and leaveUnmeasured(), carry these
 * exceptions from the windows to the checks.
 */
#include "frontend/CaptionFit.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QToolButton>
#include <QWidget>

#include "frontend/ColorLabel.h"
#include "frontend/Frame.h"

namespace quillora {

namespace {

// Dynamic properties that mark the exceptions.
constexpr char kOutsideParent[] = "quilloraOutsideParent";
constexpr char kUnmeasured[] = "quilloraUnmeasured";

// The width a one-line text needs in a label without margins: its ink for
// left-aligned text, since the last glyph's advance may end in empty room,
// else its advance.
int inkWidth(const QFontMetrics& metrics, const QString& text, Qt::Alignment alignment) {
  // tightBoundingRect measures ink from the text origin, so right() + 1 turns the last inked pixel
  // into a width: ink ending at x 41 needs 42 pixels.
  if (alignment & Qt::AlignLeft) return metrics.tightBoundingRect(text).right() + 1;
  return metrics.horizontalAdvance(text);
}

void checkLabel(const QLabel& label, const QString& name, QStringList& problems) {
  const auto* colorLabel = qobject_cast<const ColorLabel*>(&label);
  // An eliding ColorLabel shortens its text when drawn, so nothing it shows is cut.
  if (colorLabel != nullptr && colorLabel->elideMode() != Qt::ElideNone) return;
  QStringList texts;
  if (!label.text().isEmpty()) texts << label.text();
  // The roomFor() texts are measured too, even while the label shows none of them.
  if (colorLabel != nullptr) texts << colorLabel->roomFor();
  const QFontMetrics metrics = label.fontMetrics();
  const QRect area = label.contentsRect();
  for (const QString& text : texts) {
    if (label.wordWrap()) {
      // A height of 10000 leaves the wrap unbounded downward, so the result shows how tall the
      // wrapped text gets at the label's width.
      const QRect needed =
          metrics.boundingRect(QRect(0, 0, area.width(), 10000), Qt::TextWordWrap, text);
      if (needed.height() > area.height() || needed.width() > area.width()) {
        problems << name + QLatin1String(" (wrapped) is cut off: ") + text;
      }
    } else if (inkWidth(metrics, text, label.alignment()) > area.width() ||
               metrics.height() > area.height()) {
      problems << name + QLatin1String(" is cut off: ") + text;
    }
  }
}

void checkButton(const QAbstractButton& button, const QString& name, QStringList& problems) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  // A radio button's text gets the room beside its indicator; every other button is measured by a
  // push button's contents rect.
  const QStyle::SubElement contents = qobject_cast<const QRadioButton*>(&button) != nullptr
                                          ? QStyle::SE_RadioButtonContents
                                          : QStyle::SE_PushButtonContents;
  const QRect area = button.style()->subElementRect(contents, &option, &button);
  const QFontMetrics metrics = button.fontMetrics();
  // Access marks are taken out first, so "&&Save" is measured as "&Save".
  if (metrics.horizontalAdvance(withoutAccessMarks(button.text())) > area.width() ||
      metrics.height() > area.height()) {
    problems << name + QLatin1String(" is cut off: ") + button.text();
  }
}

void checkFrame(const Frame& frame, const QString& name, QStringList& problems) {
  const QRect title = frame.titleArea();
  // The title must end before the right edge of the contents area; reaching that edge counts as
  // cut off.
  if (title.right() >= frame.contentsArea().right()) {
    problems << name + QLatin1String(" title is cut off: ") + frame.title();
  }
  const QRect contents = frame.contentsArea();
  for (const QWidget* inside : frame.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!contents.contains(inside->geometry())) {
      problems << inside->objectName() + QLatin1String(" touches the border or title of ") + name;
    }
  }
  // Nor may a control beside the frame reach into it.
  const QWidget* parent = frame.parentWidget();
  if (parent == nullptr) return;
  for (const QWidget* beside : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Siblings left unmeasured, such as a focus holder, may overlap the frame.
    if (beside != &frame && !beside->property(kUnmeasured).toBool() &&
        beside->geometry().intersects(frame.geometry())) {
      problems << beside->objectName() + QLatin1String(" overlaps ") + name;
    }
  }
}

void checkFrame(const QGroupBox& frame, const QString& name, QStringList& problems) {
  QStyleOptionGroupBox option;
  option.initFrom(&frame);
  option.text = frame.title();
  option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
  const QRect title =
      frame.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &frame);
  // The title must lie wholly inside the box and be at least as wide as its text without access
  // marks.
  if (!frame.rect().contains(title) ||
      frame.fontMetrics().horizontalAdvance(withoutAccessMarks(frame.title())) > title.width()) {
    problems << name + QLatin1String(" title is cut off: ") + frame.title();
  }
  // The controls inside must start below the title.
  for (const QWidget* inside : frame.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // A child may start at most one pixel above the title's bottom: with bottom 20, a top of 19
    // passes and 18 is reported.
    if (inside->geometry().top() < title.bottom() - 1) {
      problems << inside->objectName() + QLatin1String(" overlaps the title of ") + name;
    }
  }
}

}  // namespace

QString withoutAccessMarks(QString caption) {
  // The \x01 holds each doubled ampersand while the single marks are removed, and then becomes one
  // ampersand: "Save && &Quit" gives "Save & Quit".
  caption.replace(QLatin1String("&&"), QStringLiteral("\x01"));
  caption.remove(QLatin1Char('&'));
  caption.replace(QStringLiteral("\x01"), QLatin1String("&"));
  return caption;
}

void allowOutsideParent(QWidget* control) { control->setProperty(kOutsideParent, true); }

void leaveUnmeasured(QWidget* control) { control->setProperty(kUnmeasured, true); }

QStringList clippedCaptions(const QWidget& window) {
  QStringList problems;
  // findChildren searches recursively by default, so controls inside frames and group boxes are
  // checked as well.
  const auto widgets = window.findChildren<QWidget*>();
  for (const QWidget* widget : widgets) {
    const QString name = widget->objectName();
    // A popup such as a button's menu is a window of its own.
    if (name.isEmpty() || widget->isWindow() || widget->property(kUnmeasured).toBool()) continue;
    const QWidget* parent = widget->parentWidget();
    // The parent's rect and the child's geometry are both in the parent's coordinates, so they
    // compare directly.
    if (parent != nullptr && !widget->property(kOutsideParent).toBool() &&
        !parent->rect().contains(widget->geometry())) {
      problems << name + QLatin1String(" sticks out of its parent");
    }
    // The casts are tried in order, so a ColorLabel takes the label check and each widget gets
    // only the first check that matches it.
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      checkLabel(*label, name, problems);
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
      // A tool button that shows only its arrow or icon has no caption to cut.
      const auto* tool = qobject_cast<const QToolButton*>(button);
      if (tool == nullptr || tool->toolButtonStyle() != Qt::ToolButtonIconOnly) {
        checkButton(*button, name, problems);
      }
    } else if (const auto* frame = qobject_cast<const Frame*>(widget)) {
      checkFrame(*frame, name, problems);
    } else if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
      checkFrame(*box, name, problems);
    }
  }
  return problems;
}

}  // namespace quillora
