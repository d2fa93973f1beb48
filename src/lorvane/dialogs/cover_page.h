#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QAction;

namespace lorvane {

class TagFile;

// The "Cover" page: one entry per attached picture and the chosen one scaled to fit the image area;
// a menu button offers exporting the chosen picture and, where the file's tag can hold pictures,
// adding a front cover and removing the chosen one.
class CoverPage : public QWidget {
public:
    // What the page asks the user; the dialog hands in file choosers and its message box.
    struct Prompts {
        std::function<QString()> chooseImageToAdd;                         // "" when cancelled
        std::function<QString(const QString& suggested)> chooseExportName; // "" when cancelled
        std::function<void(const QString& text)> warn;
    };

    CoverPage(TagFile& file, Prompts prompts, QWidget* parent = nullptr);
    // Lists the pictures ("description (n)") and shows the first; "No Image" while there is none.
    void Load();
    // Shows the picture of the chosen entry; a choice that names no entry shows nothing.
    void ComboBox1Change();
    void AddClick();
    void RemoveClick();
    void ExportClick();

    static constexpr int kImageWidth = 329;
    static constexpr int kImageHeight = 201;

private:
    int ChosenIndex() const;
    void UpdateButtons();

    TagFile& file_;
    Prompts prompts_;
    QComboBox* combo_;
    QLabel* image_;
    QAction* add_ = nullptr;
    QAction* remove_ = nullptr;
    QAction* export_ = nullptr;
};

} // namespace lorvane
