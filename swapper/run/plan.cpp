#include "swapper/run/plan.h"

#include <algorithm>

#include "swapper/archive/directory_lookup.h"
#include "swapper/run/clear_screen.h"
#include "swapper/run/display_files.h"
#include "swapper/run/file_names.h"
#include "swapper/run/write_access.h"

namespace orb::swapper {
namespace {

DisplayWrite MakeWrite(Screen screen, std::string display_name, std::optional<std::string> header,
                       const DisplayFiles& files) {
    DisplayWrite write;
    write.replaces = files.Has(display_name);
    write.model = write.replaces ? display_name : files.Model();
    write.display_name = std::move(display_name);
    if (header) {
        // Made here, so that a screen the header cannot be put on stops the run before anything
        // changes.
        write.content = std::make_shared<const std::vector<std::uint8_t>>(
            WithHeaderLine(ScreenSource::Bytes(screen), *header));
        screen.bytes = {};  // what is written is held once, in content
    } else if (screen.from_archive) {
        write.content = std::move(screen.bytes);
    }
    write.header = std::move(header);
    write.screen = std::move(screen);
    return write;
}

// Takes the bytes of a found screen for its write, leaving the lookup with where it was found.
Screen TakeScreen(ScreenLookup& lookup) {
    Screen taken = std::move(*lookup.screen);
    Screen& left = *lookup.screen;
    left = Screen{};
    left.from_archive = taken.from_archive;
    left.name = taken.name;
    left.size = taken.size;
    left.origin = taken.origin;
    left.file = taken.file;
    return taken;
}

// A companion of the chosen screen, found as the screen is, to go in as the display file `type`.
CompanionPlan PlanCompanion(std::string name, const std::string& type, std::optional<std::string> header,
                            ScreenSource& screens, const DisplayFiles& files) {
    CompanionPlan companion;
    companion.name = std::move(name);
    companion.refused = !IsPlainFileName(companion.name);
    if (companion.refused) return companion;
    companion.lookup = screens.Find(companion.name);
    if (companion.lookup.screen)
        companion.write =
            MakeWrite(TakeScreen(companion.lookup), files.NameFor(type), std::move(header), files);
    return companion;
}

std::vector<RandomOption> RandomOptions(const TargetRecord& before, ScreenSource& screens,
                                        const PlanOptions& options) {
    std::vector<RandomOption> out;
    for (int slot : RandomSlots(before)) {
        RandomOption option;
        option.slot = slot;
        option.title = Trim(before.swap_screens[static_cast<std::size_t>(slot - 1)]);
        if (options.locate_random_options && IsPlainFileName(option.title)) option.lookup = screens.Find(option.title);
        out.push_back(std::move(option));
    }
    return out;
}

// The targets read, as the plan starts from them and SWAP.DAT is written back.
void TakeRecords(Plan& plan, const TargetFile& file) {
    plan.records = plan.records_before = file.targets;
    for (std::size_t t = 0; t < plan.targets.size(); ++t) {
        plan.targets[t].number = static_cast<int>(t + 1);
        plan.targets[t].name = Trim(file.targets[t].target_name);
    }
}

}  // namespace

std::vector<std::uint8_t> ContentOf(const DisplayWrite& write) {
    return write.content ? *write.content : ScreenSource::Bytes(write.screen);
}

std::vector<const DisplayWrite*> TargetPlan::Writes() const {
    std::vector<const DisplayWrite*> writes;
    if (companion && companion->write) writes.push_back(&*companion->write);
    if (text_companion && text_companion->write) writes.push_back(&*text_companion->write);
    if (screen) writes.push_back(&*screen);
    return writes;
}

bool IsOfAScreenType(const std::string& title, const SwapSettings& settings) {
    const Settings& s = settings.record;
    const std::string type = ScreenFileType(title);
    for (const std::string& stored : {s.ascii_screen, s.ansi_screen, s.graphic_screen})
        if (!Trim(stored).empty() && type == ToUpper(Trim(stored))) return true;
    return false;
}

std::optional<std::string> CompanionName(const std::string& title, const SwapSettings& settings) {
    const std::string& graphic = settings.record.graphic_screen;
    if (ScreenFileType(title) == ToUpper(graphic) || settings.record.graphic_support != 1) return std::nullopt;
    return title.substr(0, title.size() - std::min<std::size_t>(3, title.size())) + Trim(graphic);
}

std::optional<std::string> TextCompanionName(const std::string& title, const SwapSettings& settings) {
    const Settings& s = settings.record;
    const std::string type = ScreenFileType(title);
    const std::string* other = type == ToUpper(s.ascii_screen)  ? &s.ansi_screen
                               : type == ToUpper(s.ansi_screen) ? &s.ascii_screen
                                                                : nullptr;
    if (other == nullptr) return std::nullopt;
    const std::string other_type = ToUpper(Trim(*other));
    if (other_type.empty() || other_type == type || other_type == ToUpper(Trim(s.graphic_screen)))
        return std::nullopt;
    return title.substr(0, title.size() - std::min<std::size_t>(3, title.size())) + Trim(*other);
}

DirectoryIndex TargetListing(const SwapSettings& settings) {
    DirectoryIndex listing(settings.target_dir);
    listing.Read();
    return listing;
}

TargetPlan PlanTarget(int number, const TargetRecord& record, const Choice& choice,
                      const SwapSettings& settings, ScreenSource& screens,
                      const DirectoryIndex& target_listing, const PlanOptions& options) {
    TargetPlan plan;
    plan.number = number;
    plan.name = Trim(record.target_name);
    plan.choice = choice;
    if (record.on_off != 1 || plan.name.empty()) return plan;
    if (!IsPlainFileName(plan.name)) {
        plan.outcome = TargetPlan::Outcome::kRefusedName;
        return plan;
    }
    if (choice.kind == Choice::Kind::kRotation && record.sequence_type == 0)
        plan.random_options = RandomOptions(record, screens, options);
    plan.title = Trim(choice.title);
    if (!plan.title.empty() && !IsPlainFileName(plan.title)) {
        plan.outcome = TargetPlan::Outcome::kRefusedTitle;
        return plan;
    }

    const DisplayFiles files(plan.name, settings, target_listing, plan.notes);
    if (plan.title.empty()) {
        plan.outcome = TargetPlan::Outcome::kBlankTitle;
        return plan;
    }
    // Put in under a type the board never reads, it would stand in for the screens it does read.
    if (!IsOfAScreenType(plan.title, settings)) {
        plan.outcome = TargetPlan::Outcome::kOtherType;
        return plan;
    }
    plan.lookup = screens.Find(plan.title);
    if (!plan.lookup.screen) {
        plan.outcome = TargetPlan::Outcome::kNotFound;
        return plan;
    }

    const std::string type = ScreenFileType(plan.title);
    const bool with_clear_screen = !Trim(settings.codes.cls).empty();
    std::optional<std::string> header = with_clear_screen ? ClearScreenHeader(plan.title, settings) : std::nullopt;
    plan.screen = MakeWrite(TakeScreen(plan.lookup), files.NameFor(type), std::move(header), files);

    if (std::optional<std::string> name = CompanionName(plan.title, settings))
        plan.companion = PlanCompanion(std::move(*name), Trim(settings.record.graphic_screen), std::nullopt,
                                       screens, files);
    if (std::optional<std::string> name = TextCompanionName(plan.title, settings)) {
        // Its own first-line rule: the header of its type.
        std::optional<std::string> text_header =
            with_clear_screen ? ClearScreenHeader(*name, settings) : std::nullopt;
        const std::string text_type = ScreenFileType(*name);
        plan.text_companion =
            PlanCompanion(std::move(*name), text_type, std::move(text_header), screens, files);
    }

    const std::vector<const DisplayWrite*> writes = plan.Writes();
    for (const std::string& old : files.old_files()) {
        bool replaced = false;
        for (const DisplayWrite* write : writes) replaced = replaced || write->display_name == old;
        if (!replaced) plan.removes.push_back(old);
    }
    plan.outcome = TargetPlan::Outcome::kInstall;
    return plan;
}

Planner::Planner(WorkingFiles files) : files_(std::move(files)), screens_(files_.settings) {}

const DatedLists& Planner::Dated(int year) {
    auto dated = dated_.find(year);
    if (dated == dated_.end()) {
        try {
            dated = dated_.emplace(year, DateHolidays(year, *files_.holidays)).first;
        } catch (const Failure& f) {
            dated = dated_.emplace(year, f).first;
        }
    }
    if (const Failure* f = std::get_if<Failure>(&dated->second)) throw *f;
    return std::get<DatedLists>(dated->second);
}

Plan Planner::PlanDay(Date today, RandomSequence& random, const PlanOptions& options) {
    Plan plan;
    plan.today = today;
    plan.working_dir = files_.dir;
    plan.settings_read = files_.settings_read;
    plan.targets_read = files_.targets_read;
    plan.failure = files_.failure;
    plan.empty_files = files_.empty_files;
    plan.settings = files_.settings;
    const TargetFile& file = files_.targets;
    if (plan.targets_read) TakeRecords(plan, file);
    if (plan.failure) return plan;
    try {
        if (file.active_count == 0) {
            plan.nothing_to_do = true;
            return plan;
        }
        const bool flagged = file.flagged_count > 0;
        TodayList titles;
        if (flagged) {
            for (DatedHoliday& h : HolidaysOn(Dated(today.year).dated, today.month, today.day)) {
                titles.push_back(h.screen_title);
                plan.today_holidays.push_back({std::move(h), 0});
            }
        }
        const Choices choices = ChooseScreens(plan.records, titles, random);
        plan.holidays_read = flagged;
        // Without a named target the Target directory is never looked in.
        if (!target_listing_ && AnyActiveAndNamed(file.targets)) {
            RequireDirectory(plan.settings.target_dir, plan.settings.target);
            target_listing_ = std::make_shared<const DirectoryIndex>(TargetListing(plan.settings));
        }
        plan.target_listing = target_listing_;
        const DirectoryIndex unread(plan.settings.target_dir);
        for (std::size_t t = 0; t < plan.targets.size(); ++t) {
            plan.targets[t] =
                PlanTarget(static_cast<int>(t + 1), file.targets[t], choices[t], files_.settings, screens_,
                           target_listing_ ? *target_listing_ : unread, options);
            if (choices[t].kind == Choice::Kind::kHoliday)
                plan.today_holidays[choices[t].holiday].target = static_cast<int>(t + 1);
        }
        RequireWriteAccess(plan);
    } catch (...) {
        plan.failure = CurrentFailure();
    }
    return plan;
}

void Planner::CarryForward(const Plan& plan) {
    if (plan.failure) return;
    for (std::size_t t = 0; t < plan.records.size(); ++t)
        files_.targets.targets[t].last_copied = plan.records[t].last_copied;
}

}  // namespace orb::swapper
