/*
 * Checks that loading changed content a second time updates the records already in memory instead
 * of replacing them. The fixture writes a small set of JSON files into a folder and loads it. A
 * test then keeps pointers to some records, rewrites files and calls Reload, which reads the
 * folder again and hands the documents to the store. The results are judged by comparing the kept
 * pointers with what the store now returns, and by the paths listed in the summary.
 */
#include "ContentTestSupport.h"
#include "game/content/Dialogs.h"
#include "game/content/Holders.h"
#include "game/content/ScheduledEvent.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace weekwise::content {
namespace {

using testing::ContentFolder;

// A dialog whose one button performs an action, both listed where saves need them.
class ContentReload : public ::testing::Test {
protected:
    ContentReload() : folder(context.DataFolder()) {
        // The position in allActionData is the action's data ID: Actions/Listed is 0 and
        // Actions/Nap is 1, the number the tests expect from GetDataID.
        folder.Write(
            "DataAccessors/ActionHolder.json",
            R"({"kind": "ActionHolder", "allActionData": ["Actions/Listed", "Actions/Nap"]})");
        WriteNap("Nap");
        WriteDialog("Rest a while", "Actions/Nap");
        Load();
    }

    // The title is pasted into the JSON unescaped, so a quote or backslash in it would break the
    // file.
    void WriteNap(const std::string& title) {
        folder.Write("Actions/Nap.json", R"({"kind": "ActionData", "InProgressTitle": ")" + title +
                                             R"(", "InProgressSubtitle": "Zzz."})");
    }
    void WriteDialog(const std::string& title, const std::string& action) {
        folder.Write("Dialogs/Bed.json", R"({"kind": "ChoiceDialogData", "Title": ")" + title +
                                             R"(", "Buttons": [{"Type": "Execute", "Title": "NAP",
                                             "Action": ")" +
                                             action + R"("}]})");
    }
    // Faults are added as non-fatal failures, because the constructor calls this and a fatal
    // assertion needs a function returning void.
    void Load() {
        auto report = Store().LoadFolder(folder.Path());
        for (const auto& fault : report.faults)
            ADD_FAILURE() << fault.ToString();
    }
    // Unreadable files fail the test here, while bad content must come back in the report: the
    // half-written case below expects its fault there, with nothing in unread. The summary is
    // shared between calls, so a second Reload must replace its lists, not append to them.
    LoadReport Reload() {
        std::vector<Fault> unread;
        auto documents = ContentStore::ReadFolder(folder.Path(), unread);
        EXPECT_TRUE(unread.empty());
        return Store().Reload(documents, {}, summary);
    }

    // Must be declared before folder, whose constructor takes the data folder from it.
    ScopedGameContext context;
    ContentFolder folder;
    ReloadSummary summary;
};

TEST_F(ContentReload, AChangedRecordKeepsItsObjectAndRunTimeFields) {
    auto dialog = Store().Get<ChoiceDialogData>("Dialogs/Bed");
    auto button = dialog->Buttons.at(0);
    auto nap = Store().Get<ActionData>("Actions/Nap");
    // Set at run time and absent from the JSON, so a reload that rebuilt the object or reset its
    // fields would lose it.
    nap->lastUsedTime = world::ClockTime(900);

    WriteDialog("Sleep it off", "Actions/Nap");
    WriteNap("Dozing");
    ASSERT_TRUE(Reload().ok());

    // Comparing shared pointers compares addresses, so this proves that the object is the same
    // one, not an equal copy.
    EXPECT_EQ(Store().Get<ChoiceDialogData>("Dialogs/Bed"), dialog);
    EXPECT_EQ(dialog->TitleParsed(), "Sleep it off");
    EXPECT_EQ(dialog->Buttons.at(0), button); // the window's slots hold the buttons themselves
    EXPECT_EQ(button->Action, nap);
    EXPECT_EQ(nap->InProgressTitleParsed(), "Dozing");
    EXPECT_EQ(nap->lastUsedTime.RunningMinutes(), world::ClockTime(900).RunningMinutes());
    EXPECT_EQ(DataInterface::Actions()->GetDataID(nap), 1);
    // The comparison includes order: the action comes first although the dialog was written first.
    EXPECT_EQ(summary.changed, (std::vector<std::string>{"Actions/Nap", "Dialogs/Bed"}));
    EXPECT_TRUE(summary.added.empty());
    EXPECT_TRUE(summary.removed.empty());
}

TEST_F(ContentReload, AnUnchangedSetReportsNothing) {
    auto dialog = Store().Get<ChoiceDialogData>("Dialogs/Bed");
    ASSERT_TRUE(Reload().ok());
    EXPECT_TRUE(summary.Empty());
    EXPECT_EQ(Store().Get<ChoiceDialogData>("Dialogs/Bed"), dialog);
}

TEST_F(ContentReload, AddedAndRemovedRecordsAreLinkedToTheKeptOnes) {
    auto dialog = Store().Get<ChoiceDialogData>("Dialogs/Bed");
    auto nap = Store().Get<ActionData>("Actions/Nap");
    // The new action goes at the end, so Listed and Nap keep IDs 0 and 1 and Read gets 2.
    folder.Write("DataAccessors/ActionHolder.json",
                 R"({"kind": "ActionHolder",
                     "allActionData": ["Actions/Listed", "Actions/Nap", "Actions/Read"]})");
    // The argument is pasted in as raw JSON, so a path must bring its own quotes and null goes
    // without them.
    auto writeRead = [&](const char* conversation) {
        folder.Write("Actions/Read.json",
                     std::string(R"({"kind": "ActionData", "InProgressSubtitle": "",
                                     "ConversationToTrigger": )") +
                         conversation + "}");
    };
    writeRead(R"("Dialogs/Chat")");
    folder.Write("Dialogs/Chat.json", R"({"kind": "ChoiceDialogData", "Title": "Chat",
                                          "Buttons": [{"Type": "Execute", "Action": "Actions/Nap"}]})");
    // Completes a chain through old and new records: Bed to Read to Chat to Nap.
    WriteDialog("Rest a while", "Actions/Read");
    ASSERT_TRUE(Reload().ok());

    auto read = Store().Get<ActionData>("Actions/Read");
    auto chat = Store().Get<ChoiceDialogData>("Dialogs/Chat");
    ASSERT_TRUE(read && chat);
    EXPECT_EQ(dialog->Buttons.at(0)->Action, read);
    EXPECT_EQ(read->ConversationToTrigger, chat);
    EXPECT_EQ(chat->Buttons.at(0)->Action, nap); // a new record refers to the kept one
    EXPECT_EQ(DataInterface::Actions()->GetDataID(read), 2);
    EXPECT_EQ(summary.added, (std::vector<std::string>{"Actions/Read", "Dialogs/Chat"}));

    // Dropped from the set, the record lives on unchanged for whoever holds it.
    folder.Remove("Dialogs/Chat.json");
    // Clears the reference in the same reload that drops Chat; left in place, it would name a
    // missing record and the set would be refused.
    writeRead("null");
    auto report = Reload();
    ASSERT_TRUE(report.ok()) << report.faults.at(0).ToString();
    EXPECT_EQ(Store().Find("Dialogs/Chat"), nullptr);
    EXPECT_EQ(read->ConversationToTrigger, nullptr);
    EXPECT_EQ(chat->Buttons.at(0)->Action, nap);
    EXPECT_EQ(summary.removed, std::vector<std::string>{"Dialogs/Chat"});
    EXPECT_EQ(summary.changed, std::vector<std::string>{"Actions/Read"});
}

TEST_F(ContentReload, ARecordOfAnotherKindIsANewObject) {
    auto dialog = Store().Get<ChoiceDialogData>("Dialogs/Bed");
    // Same path, other kind: the old object cannot take the new data, so the path counts as both
    // removed and added, and the held dialog keeps its title.
    folder.Write("Dialogs/Bed.json", R"({"kind": "ActionData", "InProgressSubtitle": ""})");
    ASSERT_TRUE(Reload().ok());
    EXPECT_TRUE(Store().Get<ActionData>("Dialogs/Bed"));
    EXPECT_EQ(dialog->TitleParsed(), "Rest a while");
    EXPECT_EQ(summary.added, std::vector<std::string>{"Dialogs/Bed"});
    EXPECT_EQ(summary.removed, std::vector<std::string>{"Dialogs/Bed"});
}

TEST_F(ContentReload, ABrokenOrReorderedSetIsRefusedAndTheLastOneStays) {
    auto dialog = Store().Get<ChoiceDialogData>("Dialogs/Bed");
    struct Case {
        const char* name;
        const char* file;
        const char* text;
        // Text that must occur somewhere in the first reported fault.
        const char* fault;
        // The shrunk case points the button at Actions/Listed, so the dialog does not refer to the
        // action that its list drops.
        const char* buttonAction = "Actions/Nap";
    };
    const Case cases[] = {
        {"half-written", "Dialogs/Bed.json", R"({"kind": "ChoiceDialogData", "Title": "Sle)",
         "Dialogs/Bed.json:1:"},
        {"dangling", "Dialogs/Bed.json",
         R"({"kind": "ChoiceDialogData", "Title": "New", "Buttons": [{"Action": "Actions/Gone"}]})",
         "no record \"Actions/Gone\""},
        {"shrunk", "DataAccessors/ActionHolder.json",
         R"({"kind": "ActionHolder", "allActionData": ["Actions/Listed"]})",
         "allActionData[1]: was \"Actions/Nap\", now nothing", "Actions/Listed"},
        {"reordered", "DataAccessors/ActionHolder.json",
         R"({"kind": "ActionHolder", "allActionData": ["Actions/Nap", "Actions/Listed"]})",
         "allActionData[0]: was \"Actions/Listed\", now \"Actions/Nap\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the list and dialog that the previous case may have spoiled. The case's own
        // file must be written last, since it replaces one of these two.
        folder.Write(
            "DataAccessors/ActionHolder.json",
            R"({"kind": "ActionHolder", "allActionData": ["Actions/Listed", "Actions/Nap"]})");
        WriteDialog("Rest a while", c.buttonAction);
        folder.Write(c.file, c.text);
        auto report = Reload();
        // Fatal, so that faults.at(0) is not read after a reload that was accepted.
        ASSERT_FALSE(report.ok());
        EXPECT_NE(report.faults.at(0).ToString().find(c.fault), std::string::npos)
            << report.faults.at(0).ToString();
        EXPECT_EQ(Store().Get<ChoiceDialogData>("Dialogs/Bed"), dialog);
        EXPECT_EQ(dialog->TitleParsed(), "Rest a while");
        // The ID stays 1 even after the files dropped Nap from the list or moved it to index 0.
        EXPECT_EQ(DataInterface::Actions()->GetDataID(Store().Get<ActionData>("Actions/Nap")), 1);
    }
}

} // namespace
} // namespace weekwise::content
