/*
 * Shared fakes for the GUI tests. Probe widgets and windows log what they receive. A fake image
 * source sizes images from a name-to-size map. A renderer records lines, clips and fills in
 * transformed coordinates. A host supplies game time and the top window, and a router bench wires
 * all of these into an input router fed with Windows messages. CFakeImages and CFakeGuiHost
 * install themselves into process-wide hooks when constructed and clear those hooks when
 * destroyed. For this reason only one of each should be alive at a time. The bench also replaces
 * the platform input functions and keeps the held modifier keys in static state, which its
 * destructor resets.
 */
#pragma once

#include "core/Color.h"
#include "core/Matrix3.h"
#include "core/Quad.h"
#include "core/Settings.h"
#include "core/TimeSystem.h"
#include "graphics/Renderer.h"
#include "gui/BaseWindow.h"
#include "gui/GuiHost.h"
#include "gui/ImageSource.h"
#include "gui/InputRouter.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"
#include "platform/Input.h"
#include "platform/WindowsMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace guitest
{

using mv::core::CColor;
using mv::core::CPoint;
using mv::core::CPointF;
using mv::core::CRectF;
using mv::core::Matrix3;

// One input event as a probe widget saw it.
struct SEvent
{
    // The probe's name, as given to its constructor.
    std::string widget;
    std::string kind;
    CPoint point;
    // A number that depends on the event: the key, the character, the button with modifiers, the
    // modifiers of a move, or the wheel notches.
    uint32_t value = 0;
    // The pass flag exactly as the router handed it to the handler.
    bool pass = false;
};

using EventLog = std::vector<SEvent>;

// A widget that logs every event it receives in its own slots, answers with `m_Takes`, and may pass
// pointer events on to its children like the base does.
class CProbeWidget : public mv::gui::CWidget
{
public:
    // One name serves both as the widget id and as the name in the log. With a null log, nothing
    // is recorded, but the counters still run.
    CProbeWidget(const char* name, int32_t layer, uint32_t mask, EventLog* log)
        : CWidget(mv::core::CFixedString(name), layer, mask), m_Name(name), m_Log(log)
    {
    }

    using CWidget::AddEventMask;

    bool OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t extra, bool pass) override
    {
        Record("key_down", CPoint(), key, pass);
        // The base handler still runs, but its answer is dropped in favour of m_Takes.
        CWidget::OnKeyDown(key, modifiers, extra, pass);
        return m_Takes;
    }
    bool OnChar(uint16_t character, uint32_t, uint32_t, bool pass) override
    {
        Record("char", CPoint(), character, pass);
        return m_Takes;
    }
    bool OnMouseDown(const CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override
    {
        // The button sits in the low byte and the modifiers start at bit 8. For example, button 1
        // with modifiers 2 logs 0x201 = 513.
        Record("down", point, button | (modifiers << 8), pass);
        // The event reaches the children only when m_PassOn is set. A child that takes the event
        // makes this handler report it as taken, even when m_Takes is false.
        const bool below = m_PassOn && RouteMouseDown(point, button, modifiers, pass);
        return m_Takes || below;
    }
    bool OnMouseUp(const CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override
    {
        Record("up", point, button, pass);
        const bool below = m_PassOn && RouteMouseUp(point, button, modifiers, pass);
        return m_Takes || below;
    }
    bool OnMouseMove(const CPoint& point, uint32_t modifiers, bool pass) override
    {
        Record("move", point, modifiers, pass);
        return m_Takes;
    }
    bool OnMouseWheel(const CPoint& point, int32_t notches, uint32_t, bool pass) override
    {
        // Negative notches are logged as their unsigned wrap, so -1 appears as 4294967295.
        Record("wheel", point, static_cast<uint32_t>(notches), pass);
        return m_Takes;
    }
    bool OnDoubleClick(const CPoint& point, uint32_t, bool pass) override
    {
        Record("double", point, 0, pass);
        return m_Takes;
    }
    void OnUpdate() override { ++m_Updates; }
    void SetFocused(bool focused) override
    {
        // Focus changes are logged with pass false, so they show up among the hit-tested events.
        Record(focused ? "focus" : "blur", CPoint(), 0, false);
        CWidget::SetFocused(focused);
    }
    void OnChildEvent(const char* eventName, mv::gui::CWidget* sender) override
    {
        m_ChildEvents.push_back(eventName);
        // The event is recorded and then also passed to the base.
        CWidget::OnChildEvent(eventName, sender);
    }
    void SetPosition(float x, float y) override
    {
        // The position and size calls are counted, so tests can tell how often layout moved or
        // resized the probe.
        ++m_SetPositionCalls;
        CWidget::SetPosition(x, y);
    }
    void SetSize(float width, float height) override
    {
        ++m_SetSizeCalls;
        CWidget::SetSize(width, height);
    }

    // The answer given by every input handler, meaning whether the probe takes the event.
    bool m_Takes = false;
    bool m_PassOn = false;
    int m_Updates = 0;
    int m_SetPositionCalls = 0;
    int m_SetSizeCalls = 0;
    std::vector<std::string> m_ChildEvents;

private:
    void Record(const char* kind, const CPoint& point, uint32_t value, bool pass)
    {
        if (m_Log != nullptr)
            m_Log->push_back({m_Name, kind, point, value, pass});
    }

    std::string m_Name;
    EventLog* m_Log;
};

// A window that logs its open and close notifications and answers OnClose with `m_MayClose`.
class CProbeWindow : public mv::gui::CBaseWindow
{
public:
    explicit CProbeWindow(const char* name) : CBaseWindow(mv::core::CFixedString(name)) {}

    void OnOpen() override { ++m_Opens; }
    // Each close request is counted, and the answer m_MayClose is returned.
    bool OnClose() override
    {
        ++m_Closes;
        return m_MayClose;
    }
    // Unlike the probe widget, the window does not call the base, so child events stop here.
    void OnChildEvent(const char* eventName, mv::gui::CWidget*) override
    {
        m_ChildEvents.push_back(eventName);
    }

    bool m_MayClose = true;
    int m_Opens = 0;
    int m_Closes = 0;
    std::vector<std::string> m_ChildEvents;
};

// Textures by name with their sizes; a sprite of an unknown name has no texture. Pixels are opaque
// unless `m_Transparent` says otherwise.
class CFakeImage : public mv::gui::CImageSource
{
public:
    // The texture map is not owned. It must outlive this image and every clone of it.
    explicit CFakeImage(const std::map<std::string, CPointF>* textures) : m_Textures(textures) {}

    // The clone copies every field, including the shared draw log and the current counts.
    std::unique_ptr<CImageSource> Clone() const override { return std::make_unique<CFakeImage>(*this); }
    void SetTexture(const char* name, bool reset) override
    {
        // An unknown name leaves the image with no texture and a zero size, but the name is still
        // stored. When reset is false, the previous rectangle is kept.
        const auto found = m_Textures->find(name);
        m_HasTexture = found != m_Textures->end();
        m_Texture = m_HasTexture ? found->second : CPointF();
        m_Name = name;
        if (reset)
            m_Rect = CRectF(0.0f, 0.0f, m_Texture.x, m_Texture.y);
    }
    bool HasTexture() const override { return m_HasTexture; }
    CRectF GetRect() const override { return m_Rect; }
    void SetRect(float x, float y, float width, float height) override
    {
        // A zero width or height falls back to the texture's. For example, SetRect(5, 5, 0, 0) on
        // a 64 x 32 texture gives 5, 5, 64, 32.
        m_Rect = CRectF(x, y, width != 0.0f ? width : m_Texture.x, height != 0.0f ? height : m_Texture.y);
    }
    CPointF GetTextureSize() const override { return m_Texture; }
    CRectF GetTextureArea() const override { return CRectF(0.0f, 0.0f, m_Texture.x, m_Texture.y); }
    void SetSourceRect(int32_t x, int32_t y, int32_t width, int32_t height) override
    {
        m_Source = mv::core::CRect(x, y, width, height);
    }
    mv::core::CRect GetSourceRect() const override { return m_Source; }
    uint32_t GetDrawFlags() const override { return m_Flags; }
    void SetDrawFlags(uint32_t flags) override { m_Flags = flags; }
    bool IsOpaqueAt(int32_t x, int32_t y) const override
    {
        // A pixel counts as opaque only with a texture, inside its bounds, and not marked by
        // m_Transparent. On a 64 x 32 texture, (64, 0) is already outside.
        return m_HasTexture && x >= 0 && y >= 0 && x < m_Texture.x && y < m_Texture.y &&
               !(m_Transparent && m_Transparent(x, y));
    }
    void Render(mv::graphics::CRenderer*) override { ++m_Renders; }
    void RenderInRect(mv::graphics::CRenderer*, const CRectF& rect) override
    {
        // Each rectangle is recorded on this image. When the image was made through CFakeImages,
        // the draw is also added to the shared log with the current name and source rectangle.
        m_RenderedRects.push_back(rect);
        if (m_Drawn)
            m_Drawn->push_back({m_Name, m_Source, rect});
    }

    // A draw into a rectangle, by any image of the set (clones too).
    struct SDrawn
    {
        std::string m_Name;
        mv::core::CRect m_Source;
        CRectF m_Rect;
    };

    std::string m_Name;
    std::vector<SDrawn>* m_Drawn = nullptr;
    int m_Renders = 0;
    std::vector<CRectF> m_RenderedRects;
    mv::core::CRect m_Source;
    uint32_t m_Flags = 0;
    // An optional test of which pixels are transparent. Left empty, every pixel inside the texture
    // is opaque.
    std::function<bool(int32_t, int32_t)> m_Transparent;

private:
    const std::map<std::string, CPointF>* m_Textures;
    CPointF m_Texture;
    bool m_HasTexture = false;
    CRectF m_Rect;
};

// Installs the fake images for one test.
class CFakeImages
{
public:
    CFakeImages()
    {
        // Every image made here points at this object's map and draw log, so this object must
        // outlive those images. The texture size is read at SetTexture, so entries need to be in
        // m_Textures before the widget asks for its image.
        mv::gui::SetImageSourceMaker(
            [this](const char* name)
            {
                auto image = std::make_unique<CFakeImage>(&m_Textures);
                image->SetTexture(name, true);
                image->m_Drawn = &m_Drawn;
                return image;
            });
    }
    ~CFakeImages() { mv::gui::SetImageSourceMaker(nullptr); }

    std::map<std::string, CPointF> m_Textures;
    std::vector<CFakeImage::SDrawn> m_Drawn;
};

// Keeps its own transform and colour stacks and records every line and clip, so that drawing is
// checked without a device.
class CRecordingRenderer : public mv::graphics::CRenderer
{
public:
    struct SLine
    {
        CPointF from;
        CPointF to;
        CColor color;
    };

    void PushState() override
    {
        // Both stacks copy their tops, so a later PopState restores the transform and colour
        // exactly.
        m_Transforms.push_back(m_Transforms.back());
        m_Colors.push_back(m_Colors.back());
    }
    void PopState() override
    {
        m_Transforms.pop_back();
        m_Colors.pop_back();
    }
    void MultiplyTransform(const Matrix3& matrix) override
    {
        // The new matrix goes on the left of the current top.
        m_Transforms.back() = matrix * m_Transforms.back();
    }
    Matrix3 GetTransform() const override { return m_Transforms.back(); }
    void SetColor(const CColor& color) override { m_Colors.back() = color; }
    CColor GetColor() const override { return m_Colors.back(); }
    void SetClipRect(const mv::core::CQuad& quad) override
    {
        // Clips, lines and fills are stored after the current transform, in the coordinates they
        // reach on screen.
        m_Clips.push_back(quad.Transformed(GetTransform()));
    }
    void DrawLine(const CPointF& from, const CPointF& to, const CColor& color) override
    {
        m_Lines.push_back({mv::core::TransformedPoint(from, GetTransform()),
                           mv::core::TransformedPoint(to, GetTransform()), color});
    }
    void FillQuad(const mv::core::CQuad& quad, const CColor&) override
    {
        // The fill colour is not recorded.
        m_Fills.push_back(quad.Transformed(GetTransform()));
    }

    // Each stack starts with one default-built entry, so back() is valid before any PushState.
    std::vector<Matrix3> m_Transforms{Matrix3()};
    std::vector<CColor> m_Colors{CColor()};
    std::vector<SLine> m_Lines;
    std::vector<mv::core::CQuad> m_Clips;
    std::vector<mv::core::CQuad> m_Fills;
};

// The application side of the widgets for one test: a game time the test moves, a top window it
// sets, and a log of the interface sounds played.
class CFakeGuiHost : public mv::gui::CGuiHost
{
public:
    // The host becomes the process-wide GUI host until its destructor clears it again.
    CFakeGuiHost() { mv::gui::SetGuiHost(this); }
    ~CFakeGuiHost() override { mv::gui::SetGuiHost(nullptr); }

    boost::intrusive_ptr<mv::gui::CBaseWindow> GetTopWindow() override { return m_Top; }
    CPoint GetDesignSize() override { return m_DesignSize; }
    uint32_t GetGameTime() override { return m_Time; }
    void PlaySound(const mv::core::CFixedString& name) override
    {
        // An empty sound name is not logged.
        if (!name.IsEmpty())
            m_Sounds.push_back(name.CStr());
    }

    boost::intrusive_ptr<mv::gui::CBaseWindow> m_Top;
    CPoint m_DesignSize{1366, 768};
    // The game time starts at 1000, and Frame moves it forward.
    uint32_t m_Time = 1000;
    std::vector<std::string> m_Sounds;
};

// A settings document from XML text; the first document element.
inline mv::core::SettingsGroupPtr ParseNode(mv::core::CSettings& document, const std::string& xml)
{
    // The XML declaration is prepended. A parse failure is reported as a test failure, yet the
    // first child is returned all the same.
    EXPECT_TRUE(document.LoadXmlText("<?xml version=\"1.0\"?>" + xml));
    return document.GetFirstChild();
}

// Everything the widget tests drive: fake images and host, the standard widget kinds, and an input
// router over a root window at one design unit per window pixel, fed with Windows messages. Keys
// held are faked through the platform's input functions.
class CRouterBench
{
public:
    // Each platform hook is replaced. Key state reads come from HeldKeys, and capture and cursor
    // calls succeed without doing anything. The viewport covers 1366 x 768 at scale 1, so a
    // message's x and y are design units. The time system is moved to the bench clock, so the
    // first Frame starts from a known reading.
    CRouterBench()
    {
        mv::gui::CWidgetFactory::Instance().RegisterStandardWidgets();
        plat::SInputFunctions& functions = plat::InputFunctions();
        functions.getAsyncKeyState = [](uint32_t key) -> uint16_t
        { return HeldKeys() & KeyBit(key) ? plat::KEY_STATE_DOWN : 0; };
        functions.setCapture = [](plat::CWindow*) { return true; };
        functions.releaseCapture = [] { return true; };
        functions.setCursorPos = [](const plat::SPoint&) { return true; };
        m_Router.SetViewport(CRectF(0.0f, 0.0f, 1366.0f, 768.0f), CPointF(1.0f, 1.0f));
        mv::core::CTimeSystem::Instance().UpdateAt(Now());
    }
    // The router is cleared and the platform hooks restored before the members are destroyed.
    // After that the members go in reverse order: router, host, then images.
    ~CRouterBench()
    {
        m_Router.Clear();
        plat::ResetInputFunctions();
        HeldKeys() = 0;
    }

    // Makes the window the root at once.
    void SetRoot(const boost::intrusive_ptr<mv::gui::CBaseWindow>& root)
    {
        // The router updates right away, so the root is in place before the first message arrives.
        m_Router.SetRootWindow(root);
        m_Router.Update();
        m_Host.m_Top = root;
    }
    void Send(uint32_t message, uint32_t wParam, int x, int y)
    {
        // x goes in the low 16 bits and y in the high 16 bits, as Windows packs them. For example,
        // (10, 20) becomes 0x0014000A, and -1 is masked to 0xFFFF.
        const int32_t lParam = static_cast<int32_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) |
                                                    static_cast<uint32_t>(x & 0xFFFF));
        m_Router.HandleMessage(nullptr, message, wParam, lParam);
    }
    void Move(int x, int y) { Send(plat::WM_MOUSEMOVE, 0, x, y); }
    void Press(int x, int y) { Send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, x, y); }
    void Release(int x, int y) { Send(plat::WM_LBUTTONUP, 0, x, y); }
    void Click(int x, int y)
    {
        Press(x, y);
        Release(x, y);
    }
    void Wheel(int x, int y, int notches)
    {
        // The wheel delta of 120 per notch goes in the high word. For example, -1 notch gives
        // 0xFF880000.
        Send(plat::WM_MOUSEWHEEL, static_cast<uint32_t>(notches * 120) << 16, x, y);
    }
    // A key press with the modifiers held (1 Shift, 2 Ctrl, 4 Alt) and released again.
    void Key(uint32_t virtualKey, uint32_t modifiers = 0)
    {
        // The modifiers read as held only during the down and up pair. For example, 3 makes Shift
        // and Ctrl report as down.
        HeldKeys() = modifiers;
        m_Router.HandleMessage(nullptr, plat::WM_KEYDOWN, virtualKey, 0);
        m_Router.HandleMessage(nullptr, plat::WM_KEYUP, virtualKey, 0);
        HeldKeys() = 0;
    }
    void Type(const std::u16string& text, uint32_t modifiers = 0)
    {
        HeldKeys() = modifiers;
        // Each UTF-16 unit is sent as its own WM_CHAR, so a surrogate pair arrives as two
        // messages.
        for (char16_t unit : text)
            m_Router.HandleMessage(nullptr, plat::WM_CHAR, unit, 0);
        HeldKeys() = 0;
    }
    // Game time and the time system's clocks move on, then the tree updates.
    void Frame(uint32_t milliseconds = 16)
    {
        m_Host.m_Time += milliseconds;
        // The host's game time and the time system's clock move by the same amount before the tree
        // updates.
        Now() += milliseconds;
        mv::core::CTimeSystem::Instance().UpdateAt(Now());
        m_Router.Update();
    }

    CFakeImages m_Images;
    CFakeGuiHost m_Host;
    mv::gui::CInputRouter m_Router;

private:
    // The time system's real-clock reading, only ever moving forward across tests.
    static double& Now()
    {
        // This is set once per process, 1.0e6 ahead of the real clock, and only ever grows. Later
        // tests therefore never move the time system backwards.
        static double now = mv::core::CTimeSystem::Instance().GetRealTime() + 1.0e6;
        return now;
    }
    static uint32_t& HeldKeys()
    {
        static uint32_t held = 0;
        return held;
    }
    // Only Shift, Ctrl and Alt map to bits 1, 2 and 4. Every other key maps to 0, so it never
    // reads as held.
    static uint32_t KeyBit(uint32_t key)
    {
        switch (key)
        {
        case plat::VK_SHIFT:
            return 1;
        case plat::VK_CONTROL:
            return 2;
        case plat::VK_MENU:
            return 4;
        default:
            return 0;
        }
    }
};

} // namespace guitest
