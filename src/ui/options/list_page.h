#pragma once

#include <QWidget>

class OptionBinder;

// "Список": play order, favourites in random play, adding and opening, tag reading, numbering.
class ListPage : public QWidget {
    Q_OBJECT
public:
    ListPage(OptionBinder& binder, QWidget* parent = nullptr);
};
