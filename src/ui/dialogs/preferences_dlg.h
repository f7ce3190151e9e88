// Preferences and Document Preferences: a tree of pages and a grid of their settings, both built from the table of
// settings. A change takes effect at once.

#pragma once

#include <QDialog>

#include <vector>

class QScrollArea;
class QTreeWidget;

namespace notavio {

class IPropertiesOwner;
enum class SettingOwner;
struct TSettingInfo;

class CPreferencesDlg : public QDialog {
public:
    CPreferencesDlg(IPropertiesOwner& properties, SettingOwner owner, QWidget* parent);

    // Each setting's editor has the setting's id as its object name.
    void ShowPage(const QString& page);

private:
    std::vector<const TSettingInfo*> GetSettingsOfPage() const;
    void BuildGrid();
    void RestoreDefaults();

    IPropertiesOwner& m_properties;
    SettingOwner m_owner;
    QTreeWidget* m_tree;
    QScrollArea* m_grid;
};

} // namespace notavio
