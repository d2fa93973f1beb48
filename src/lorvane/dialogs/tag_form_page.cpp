/*
 * Builds form pages on a four-column grid: captions go in columns 0 and 2, boxes in columns 1 and
 * 3, and only the box columns stretch. A full box spans columns 1 to 3, while a Left or Right half
 * takes columns 0–1 or 2–3. The free helpers convert text between QString and UTF-8 and read a
 * track number from a box.
 */
#include "lorvane/dialogs/tag_form_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace lorvane {

TagFormPage::TagFormPage(QWidget* parent) : QWidget(parent), grid_(new QGridLayout(this)) {
    grid_->setContentsMargins(6, 6, 6, 6);
    grid_->setHorizontalSpacing(4);
    grid_->setVerticalSpacing(3);
    grid_->setColumnStretch(1, 1);
    grid_->setColumnStretch(3, 1);
}

void TagFormPage::Place(int row, const char* caption, QWidget* box, Half half) {
    auto* label = new QLabel(QString::fromLatin1(caption), this);
    label->setBuddy(box);
    const int column = half == Half::Right ? 2 : 0;
    // A caption beside a many-line box stays level with its first line.
    grid_->addWidget(label, row, column, qobject_cast<QPlainTextEdit*>(box) ? Qt::AlignTop : Qt::Alignment());
    grid_->addWidget(box, row, column + 1, 1, half == Half::Full ? 3 : 1);
}

QLineEdit* TagFormPage::AddLine(int row, const char* caption, const char* name, int maxLength, Half half) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(maxLength);
    Place(row, caption, box, half);
    return box;
}

QPlainTextEdit* TagFormPage::AddMemo(int row, const char* caption, const char* name) {
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(QString::fromLatin1(name));
    // Tab moves focus to the next box instead of typing a tab character.
    memo->setTabChangesFocus(true);
    Place(row, caption, memo, Half::Full);
    // The memo's row takes the page's leftover height.
    grid_->setRowStretch(row, 1);
    return memo;
}

QComboBox* TagFormPage::AddCombo(int row, const char* caption, const char* name) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::fromLatin1(name));
    Place(row, caption, combo, Half::Full);
    return combo;
}

TagFieldBoxes TagFormPage::AddCommonBoxes(const CommonBoxNames& names, const TagFieldBoxes::Limits& limits) {
    TagFieldBoxes boxes;
    boxes.limits = limits;
    boxes.title = AddLine(0, "Title:", names.title, limits.text);
    boxes.artist = AddLine(1, "Artist:", names.artist, limits.text);
    boxes.album = AddLine(2, "Album:", names.album, limits.text);
    boxes.track = AddLine(3, "Track:", names.track, limits.track, Half::Left);
    boxes.year = AddLine(3, "Year:", names.year, limits.year, Half::Right);
    return boxes;
}

// Covers only the line and text boxes that exist at the call, so WmaPage calls it after its boxes
// are built. Combo boxes are not touched.
void TagFormPage::MakeReadOnly() {
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->setReadOnly(true);
    for (QPlainTextEdit* memo : findChildren<QPlainTextEdit*>())
        memo->setReadOnly(true);
}

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

std::string ToUtf8(const QString& text) {
    return text.toStdString();
}

void SetBoxText(QLineEdit* box, const QString& text, int typingLimit) {
    // QLineEdit cuts text to maxLength, so the limit is raised to the text's length. With a limit
    // of 30, a 42-character title sets 42 and stays whole.
    box->setMaxLength(std::max<int>(typingLimit, static_cast<int>(text.size())));
    box->setText(text);
}

std::uint32_t TrackFromBox(const QString& text, std::uint32_t limit) {
    bool ok = false;
    // " 12 " gives 12; "3/12" fails to parse and gives 0; with a limit of 65535, "70000" also
    // gives 0.
    const long long value = text.trimmed().toLongLong(&ok);
    if (!ok || value <= 0 || value > static_cast<long long>(limit))
        return 0;
    return static_cast<std::uint32_t>(value);
}

} // namespace lorvane
