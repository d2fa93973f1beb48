#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <string>

#include "lorvane/dialogs/tag_field_boxes.h"

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;

namespace lorvane {

// A tab page of captioned boxes on a four-column grid: a box either fills the row or shares it
// with a second one (track and year side by side), so a dozen fields fit the fixed page size.
class TagFormPage : public QWidget {
public:
    explicit TagFormPage(QWidget* parent = nullptr);

protected:
    enum class Half { Full, Left, Right };
    QLineEdit* AddLine(int row, const char* caption, const char* name, int maxLength, Half half = Half::Full);
    QPlainTextEdit* AddMemo(int row, const char* caption, const char* name);
    QComboBox* AddCombo(int row, const char* caption, const char* name);
    void MakeReadOnly();
    // The object names of the common boxes, which differ between the pages.
    struct CommonBoxNames {
        const char *title, *artist, *album, *track, *year;
    };
    // Adds title, artist and album on rows 0 to 2 and track beside year on row 3; the page adds
    // its genre and comment boxes where its layout wants them.
    TagFieldBoxes AddCommonBoxes(const CommonBoxNames& names, const TagFieldBoxes::Limits& limits);

private:
    void Place(int row, const char* caption, QWidget* box, Half half);
    QGridLayout* grid_;
};

QString FromUtf8(const std::string& text);
std::string ToUtf8(const QString& text);
// Shows a stored value whole even when it is longer than what the box lets the user type, so
// opening and saving never cuts a value nobody edited.
void SetBoxText(QLineEdit* box, const QString& text, int typingLimit);
// A box's number for a track: 0 when it is no number, not above 0, or above limit.
std::uint32_t TrackFromBox(const QString& text, std::uint32_t limit);

} // namespace lorvane
