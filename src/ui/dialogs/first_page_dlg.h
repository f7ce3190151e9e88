// Header: the title, the composer and the part name on the first page, and the fonts of the title and composer.

#pragma once

#include "model/drawing/text_styles.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace notavio {

struct THeader {
    QString title;
    QString composer;
    QString partName;
    bool titleOn = false;
    bool composerOn = false;
    bool partNameOn = true;
    tagETextStyle titleStyle;
    tagETextStyle composerStyle;
};

class CFirstPageDlg : public QDialog {
public:
    explicit CFirstPageDlg(const THeader& header, QWidget* parent = nullptr);

    THeader GetHeader() const;

private:
    void ChooseFont(tagETextStyle& style);

    THeader m_header;
    QLineEdit* m_title;
    QLineEdit* m_composer;
    QLineEdit* m_partName;
    QCheckBox* m_titleOn;
    QCheckBox* m_composerOn;
    QCheckBox* m_partNameOn;
};

} // namespace notavio
