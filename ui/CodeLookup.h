#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class TOBISData;

// A code typed or pasted in any notation meters and documents use (1-0:1.8.0*255, 1.8.0,
// 0100010800FF, 01 00 01 08 00 FF ...), looked up as it changes: its full code and its
// description, or what is wrong with it. Codes that a readout writes without groups A and B
// take them from the media box ("1-0", electricity, unless the user writes another).
class TCodeLookup : public QWidget
{
    Q_OBJECT

public:
    TCodeLookup(const TOBISData& Database, QWidget* Parent = nullptr);

    // Looks the code up again, as after the definitions changed.
    void LookUp();

    // Not named: the window's profile stores named edit boxes, and these are not stored.
    QLineEdit* EDITCode;
    QLineEdit* EDITMedia;
    QLabel* LBLCode;
    QLabel* LBLDescription;

private:
    void Show(const QString& Code, const QString& Description);

    const TOBISData& FDatabase;
};
