/*
 * Tests CGenericDialog against the small GUI tree in kGui. SetUp registers the standard widgets
 * and installs the tree as the application settings, and TearDown unsets them and destroys the
 * audio manager. Each test creates a dialog with a button set, then opens it or raises a child
 * event. It checks which buttons are removed, where the rest stand and whether the dialog closes.
 * The helpers find children by id and call OnChildEvent directly, so no input loop runs.
 */
#include "game/shell/GenericDialog.h"

#include "core/Settings.h"
#include "gui/ApplicationSettings.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"
#include "sound/AudioManager.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using game::CGenericDialog;

// Buttons 80 wide on a row at y 190: Yes at 75, No at 255, so the template's gap is 100.
const char* const kGui = R"(<?xml version="1.0"?>
<root>
<GUI>
  <window id="generic_dialog_with_title" width="480" height="260">
    <label_widget id="title_label" abs_pos="true" x="40" y="24" width="400" height="40"/>
    <label_widget id="message_label" abs_pos="true" x="40" y="80" width="400" height="90"/>
    <button_widget id="ok_button" abs_pos="true" x="165" y="190" width="80" height="30"/>
    <button_widget id="cancel_button" abs_pos="true" x="255" y="190" width="80" height="30"/>
    <button_widget id="yes_button" abs_pos="true" x="75" y="190" width="80" height="30"/>
    <button_widget id="no_button" abs_pos="true" x="255" y="190" width="80" height="30"/>
    <button_widget id="help_button" abs_pos="true" x="0" y="0" width="20" height="20"/>
  </window>
</GUI>
<GUITemplates/>
</root>
)";

class GenericDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registered before any dialog is built from the tree.
        mv::gui::CWidgetFactory::Instance().RegisterStandardWidgets();
        auto root = boost::make_shared<mv::core::CSettings>();
        ASSERT_TRUE(root->LoadXmlText(kGui));
        // The tree as the application holds it: the document's groups at the top.
        auto settings = boost::make_shared<mv::core::CSettings>();
        root->GetFirstChild()->CopyTo(*settings);
        mv::gui::SetApplicationSettings(settings);
    }
    void TearDown() override
    {
        // An empty pointer unsets the tree, so each test's SetUp starts from its own copy.
        mv::gui::SetApplicationSettings(mv::core::SettingsGroupPtr());
        mv::sound::CAudioManager::DestroyInstance();
    }

    static mv::gui::CWidget* Child(CGenericDialog& dialog, const char* id)
    {
        // Turns the id into an atom for FindChild and returns the plain widget pointer.
        return dialog.FindChild(mv::core::CAtom(mv::core::CFixedString(id)), false).get();
    }
    static bool IsRemoved(CGenericDialog& dialog, const char* id)
    {
        // True only when both bits of 9 are set in the widget's flags.
        return (Child(dialog, id)->GetFlags() & 9) == 9;
    }
    static void Press(CGenericDialog& dialog, const char* id)
    {
        // Sends the event name "Pressed" straight to OnChildEvent, with the child as its source.
        dialog.OnChildEvent("Pressed", Child(dialog, id));
    }
};

TEST_F(GenericDialogTest, YesAndNoAreCentredAsAPairWithTheTemplatesGap)
{
    auto dialog = CGenericDialog::CreateWithTitle(CGenericDialog::ButtonsYesNo);
    dialog->OnOpen();
    EXPECT_TRUE(IsRemoved(*dialog, "ok_button"));
    EXPECT_TRUE(IsRemoved(*dialog, "cancel_button"));
    EXPECT_FALSE(IsRemoved(*dialog, "yes_button"));
    // The pair spans 80 + 100 + 80 = 260 of the window's 480, leaving (480 - 260) / 2 = 110 on the
    // left. Yes therefore stands at 110 and No at 110 + 180 = 290, not at their template places 75
    // and 255.
    EXPECT_EQ(Child(*dialog, "yes_button")->GetPosition(), mv::core::CPointF(110.0f, 190.0f));
    EXPECT_EQ(Child(*dialog, "no_button")->GetPosition(), mv::core::CPointF(290.0f, 190.0f));
    // Centred in the 1366 x 768 design space.
    EXPECT_EQ(dialog->GetPosition(), mv::core::CPointF(443.0f, 254.0f));
}

TEST_F(GenericDialogTest, ButtonSets)
{
    auto ok = CGenericDialog::CreateWithTitle(CGenericDialog::ButtonsOk);
    ok->OnOpen();
    // x 200 centres the 80-wide button in the 480-wide window: (480 - 80) / 2.
    EXPECT_EQ(Child(*ok, "ok_button")->GetPosition(), mv::core::CPointF(200.0f, 150.0f));
    for (const char* id : {"cancel_button", "yes_button", "no_button"})
        EXPECT_TRUE(IsRemoved(*ok, id)) << id;

    auto okCancel = CGenericDialog::CreateWithTitle(CGenericDialog::ButtonsOkCancel);
    okCancel->OnOpen();
    // Ok and Cancel take the same pair positions as Yes and No.
    EXPECT_EQ(Child(*okCancel, "ok_button")->GetPosition(), mv::core::CPointF(110.0f, 190.0f));
    EXPECT_EQ(Child(*okCancel, "cancel_button")->GetPosition(), mv::core::CPointF(290.0f, 190.0f));
    EXPECT_TRUE(IsRemoved(*okCancel, "yes_button"));
    EXPECT_TRUE(IsRemoved(*okCancel, "no_button"));
}

TEST_F(GenericDialogTest, HandlersRunWithTheirOwnContextThenTheDialogCloses)
{
    // The shared string is captured by both dialogs' handlers and collects what each appends.
    auto context = std::make_shared<std::string>();
    auto dialog = CGenericDialog::CreateWithTitle(CGenericDialog::ButtonsYesNo);
    // The setters return the dialog, so the calls chain.
    dialog->SetYesHandler([context](CGenericDialog&) { *context += "yes"; })
        .SetNoHandler([context](CGenericDialog&) { *context += "no"; });
    Press(*dialog, "yes_button");
    EXPECT_EQ(*context, "yes");
    // Both bits of 10 set in the dialog's flags is what these tests take as closed.
    EXPECT_EQ(dialog->GetFlags() & 10, 10u);

    auto declined = CGenericDialog::CreateWithTitle(CGenericDialog::ButtonsYesNo);
    declined->SetYesHandler([context](CGenericDialog&) { *context += "yes"; })
        .SetNoHandler([context](CGenericDialog&) { *context += "no"; });
    Press(*declined, "no_button");
    // Only the second dialog's No handler runs, so the string grows from "yes" to "yesno".
    EXPECT_EQ(*context, "yesno");
}

TEST_F(GenericDialogTest, AnyPressedChildClosesEvenWithoutHandlers)
{
    auto dialog = CGenericDialog::CreateWithTitle(CGenericDialog::ButtonsOk);
    // help_button has no handler and belongs to no button set, yet pressing it still closes the
    // dialog.
    Press(*dialog, "help_button");
    EXPECT_EQ(dialog->GetFlags() & 10, 10u);
    auto other = CGenericDialog::CreateWithTitle(CGenericDialog::ButtonsOk);
    other->OnChildEvent("released", Child(*other, "ok_button"));
    // An event named "released" leaves both bits of 10 clear, so only "Pressed" closes.
    EXPECT_EQ(other->GetFlags() & 10, 0u);
}

} // namespace
