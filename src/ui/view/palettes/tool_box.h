// A tool box: a small floating window with a grid of buttons, separators and sliders. The palettes are tool boxes, and
// so are their flyouts: a button that carries a flyout opens it when it is held for half a second or when the pointer
// is dragged off it while pressed, and takes the face of the button chosen there.
//
// Every control reports a click by its command id; enabling and checking come back through UpdateCommandUI.

#pragma once

#include "ui/view/palettes/tool_table.h"

#include <QBasicTimer>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace notavio {

class CQxToolBox;

class CQxToolBoxCtrl : public QWidget {
public:
    CQxToolBoxCtrl(CQxToolBox& owner, QSize size);

    CQxToolBox& GetOwner() const { return m_owner; }
    QSize GetSize() const { return m_size; }

    virtual int GetCommandId() const { return 0; }
    virtual void SetChecked(bool) {}
    virtual bool IsChecked() const { return false; }
    // Before the column layout and the wrapping layout.
    virtual void SetHorizontal() {}
    virtual void SetVertical() {}
    virtual void OnToolSelected(int) {}
    virtual void CloseFlyout() {}
    virtual CQxToolBox* GetFlyout() const { return nullptr; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    CQxToolBox& m_owner;
    QSize m_size;
};

class CQxToolBoxBtn : public CQxToolBoxCtrl {
public:
    enum State { Normal = 0, Hover = 1, Disabled = 2, Pressed = 3 };
    static constexpr int kFlyoutDelayMs = 500;

    CQxToolBoxBtn(CQxToolBox& owner, const TButtonInfo& face, QSize size);
    ~CQxToolBoxBtn() override;

    int GetCommandId() const override { return m_command; }
    void SetChecked(bool checked) override;
    bool IsChecked() const override { return m_checked; }
    void OnToolSelected(int tool) override;
    void CloseFlyout() override;
    CQxToolBox* GetFlyout() const override { return m_flyout; }
    void SetFlyout(CQxToolBox* flyout) { m_flyout = flyout; }

    const TToolIcon& GetIcon() const { return m_icon; }
    int GetState() const { return m_state; }
    void CopyFace(const CQxToolBoxBtn& other);
    void SetIcon(const TToolIcon& icon);
    void OpenFlyout();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    bool IsActive() const { return isEnabled() && m_command != kInertCell; }
    void Release();
    void SetState(State state);

    int m_command;
    TToolIcon m_icon;
    State m_state = Normal;
    bool m_checked = false;
    bool m_tracking = false;
    QPointer<CQxToolBox> m_flyout; // owned, but as a window of its own, which its parent window may delete first
    QBasicTimer m_flyoutTimer;
};

class CQxToolBoxSeparator : public CQxToolBoxCtrl {
public:
    explicit CQxToolBoxSeparator(CQxToolBox& owner);

    void SetHorizontal() override;
    void SetVertical() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CQxToolBoxSlider : public CQxToolBoxCtrl {
public:
    static constexpr int kThumbWidth = 15;

    CQxToolBoxSlider(CQxToolBox& owner, int command);

    int GetCommandId() const override { return m_command; }
    int GetValue() const { return m_value; }
    virtual void SetValue(int value);
    void SetRange(int minimum, int maximum);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int ThumbX() const;

    int m_command;
    bool m_settingValue = false;
    bool m_dragging = false;
    bool m_hot = false;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_value = 50;
};

class CQxToolBox : public QWidget {
public:
    using CommandSink = std::function<void(int command)>;
    // Enabled and checked, by command id.
    using CommandState = std::function<std::pair<bool, bool>(int command)>;

    CQxToolBox(QWidget* parent, int id, const QString& title, CommandSink sink);
    ~CQxToolBox() override;

    int GetId() const { return m_id; }
    const std::vector<CQxToolBoxCtrl*>& GetControls() const { return m_controls; }
    CQxToolBoxBtn* GetFlyoutParent() const { return m_flyoutParent; }
    bool IsFlyout() const { return m_flyoutParent != nullptr; }
    void SetButtonSize(QSize size) { m_buttonSize = size; }
    QSize GetButtonSize() const { return m_buttonSize; }
    void SetColumns(int columns) { m_columns = columns; }
    const CommandSink& GetSink() const { return m_sink; }

    CQxToolBoxBtn* AddButton(const TButtonInfo& face);
    CQxToolBoxBtn* AddButton(const TButtonInfo& face, QSize size);
    CQxToolBoxSeparator* AddSeparator();
    CQxToolBoxSlider* AddSlider(int command);
    CQxToolBox* CreateFlyout(CQxToolBoxBtn& button, int id, const QString& title);

    CQxToolBoxCtrl* FindButton(int command) const;
    void SelectButton(int tool);
    void CloseFlyouts();
    void MoveTo(QPoint screenPoint);
    void Hide();
    void OnButtonChosen(CQxToolBoxBtn& button, bool close);
    void SetOpenedRect(const QRect& rect) { m_openedRect = rect; }

    // The column layout puts columns controls in a row; the wrapping one starts a row at the button width.
    QSize LayOut(bool columns);
    void UpdateCommandUI(const CommandState& state);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class CQxToolBoxBtn;

    int m_id;
    CommandSink m_sink;
    std::vector<CQxToolBoxCtrl*> m_controls;
    CQxToolBoxBtn* m_flyoutParent = nullptr;
    QRect m_openedRect;
    QSize m_size{40, 40};
    QSize m_buttonSize{40, 40};
    int m_columns = 0x7FFFFFFF;
};

} // namespace notavio
