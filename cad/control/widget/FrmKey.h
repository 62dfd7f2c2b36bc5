#pragma once

// The figure-key window "検索キーの設定": lists the link-key table with a
// check mark for each key some figure carries, emphasises the figures of the
// chosen key, gives a new key to the selected figures, and rebuilds or
// empties the table. A modeless tool window: the user keeps drawing while it
// is open.

#include <QWidget>

#include <vector>

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;

namespace cadcontrol {
class clsCadMain;
}

namespace qxcad {

class FrmKey : public QWidget
{
    Q_OBJECT
public:
    FrmKey();
    ~FrmKey() override;

    // Opens the window at the mouse pointer above its owner; always 1.
    int gfShow(cadcontrol::clsCadMain* clsRoot, QWidget* OwnerForm);
    void gsTerminate();
    // The engine the window works for; none once it is unloaded for good.
    cadcontrol::clsCadMain* root() const { return m_root; }
    bool shown() const { return m_show; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void formLoad();
    void unload();
    void paintWithKey(const QString& key);
    void onListClicked(QListWidgetItem* item);
    void onTextChanged(const QString& text);
    void onSetKey();
    void onInit();
    void onCreate();

    cadcontrol::clsCadMain* m_root = nullptr;
    QWidget* m_owner = nullptr;
    bool m_eventCancel = false;
    bool m_show = false;
    std::vector<bool> m_link;
    QListWidget* m_lstKey = nullptr;
    QLineEdit* m_txtKey = nullptr;
    QRadioButton* m_optDisp[2] = {nullptr, nullptr};
};

} // namespace qxcad
