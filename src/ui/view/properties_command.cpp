#include "ui/view/properties_command.h"

#include "base/settings/properties.h"
#include "base/settings/setting_table.h"
#include "base/settings/settings.h"
#include "editing/line_split.h"
#include "editing/property_values.h"
#include "editing/score_wide_changes.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/score.h"
#include "model/score/system.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/dyna_symbol_chunk.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/long_chunk.h"
#include "model/symbols/notes/arpeggio_chunk.h"
#include "model/symbols/notes/rest_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/simple_measure_chunk.h"
#include "model/symbols/spanners/dynamics_chunk.h"
#include "model/symbols/spanners/slur_chunk.h"
#include "model/symbols/spanners/tempo_chunk.h"
#include "model/symbols/spanners/trill_chunk.h"
#include "model/symbols/spanners/tuplet_chunk.h"
#include "model/symbols/tempo_mark_chunk.h"
#include "model/symbols/tempo_symbol_chunk.h"
#include "model/symbols/time_signature_chunk.h"
#include "ui/dialogs/dyna_chunk_prop_dlg.h"
#include "ui/dialogs/stem_prop_dlg.h"
#include "ui/dialogs/symbol_property_dlgs.h"
#include "ui/dialogs/tempo_dlg.h"
#include "ui/framework/command_table.h"
#include "ui/framework/conversions.h"
#include "ui/framework/messages.h"
#include "ui/view/expression_command.h"
#include "ui/view/notavio4_doc.h"
#include "ui/view/notavio4_view.h"

namespace notavio {
namespace {

constexpr int kSlurNoneBit = 0x80;
constexpr int kSlurAmountMask = 0x7F;

int FactoryValue(TSetting<int> setting)
{
    return GetSettingInfo(setting.id).defaultNumber;
}

IPropertiesOwner& Settings()
{
    return AppSettings();
}

// What the selection of a spanner's piece or marker stands for.
CScoreObject* SymbolOf(CScoreObject& object)
{
    if (auto* piece = dynamic_cast<CLongChunk*>(&object))
        return piece->GetData();
    if (auto* marker = dynamic_cast<CLongChunkEnd*>(&object))
        return marker->GetData();
    return &object;
}

CScoreObject* FindSelected(const CScoreObject& root)
{
    for (CScoreObject* child : root.GetChildren()) {
        if (child->IsSelected()) {
            CScoreObject* symbol = SymbolOf(*child);
            if (symbol && HasPropertiesDialog(*symbol))
                return symbol;
        }
        if (CScoreObject* found = FindSelected(*child))
            return found;
    }
    return nullptr;
}

// Runs the edit as one undo step and brings the views up to date.
template <class Edit>
void Record(CNotavio4View& view, std::string_view title, Edit edit)
{
    CNotavio4Doc& document = view.GetDocument();
    {
        const CUndoGroup group(document.GetTransaction(), title);
        edit(document.GetTransaction());
    }
    document.FinishEdit();
}

void EditTempoMark(CNotavio4View& view, CTempoMarkChunk& mark)
{
    CTempoDlg dialog(mark.GetTempoMark().tempo, &view);
    if (dialog.exec() != QDialog::Accepted || dialog.GetTempo() == mark.GetTempoMark().tempo)
        return;
    Record(view, "Edit tempo",
           [&](CUndoTransaction& transaction) { mark.ChangeTempoMark(transaction, dialog.GetTempo()); });
}

// A dialog that edits one value, for this symbol or for all of its kind, and optionally for new symbols.
template <class Dialog>
void RecordOneValue(CNotavio4View& view, const Dialog& dialog, TSetting<int> setting, int value, int current,
                    std::string_view title, const std::function<void(CUndoTransaction&)>& toAll,
                    const std::function<void(CUndoTransaction&)>& toOne)
{
    if (dialog.WasResetPressed())
        Settings().Set(setting, FactoryValue(setting));
    if (dialog.IsForFutureFiles())
        Settings().Set(setting, value);
    Record(view, title, [&](CUndoTransaction& transaction) {
        if (dialog.AppliesToAll())
            toAll(transaction);
        else if (value != current)
            toOne(transaction);
    });
}

void EditArpeggio(CNotavio4View& view, CArpeggioChunk& arpeggio)
{
    CArpeggioPropDlg dialog(&view);
    dialog.SetArpeggioStyle(arpeggio.GetSpread());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int style = dialog.GetArpeggioStyle();
    RecordOneValue(
        view, dialog, setting::kArpeggioSpread, style, arpeggio.GetSpread(), "Arpeggio properties",
        [&](CUndoTransaction& transaction) { SetArpeggioStyleAll(transaction, style); },
        [&](CUndoTransaction& transaction) { arpeggio.ChangeStyle(transaction, style); });
}

void EditTrill(CNotavio4View& view, CTrillChunkData& trill)
{
    CTrillPropDlg dialog(trill.GetValue(), &view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int level = dialog.GetLevel();
    RecordOneValue(
        view, dialog, setting::kTrillValue, level, trill.GetValue(), "Trill properties",
        [&](CUndoTransaction& transaction) { SetTrillValueAll(transaction, level); },
        [&](CUndoTransaction& transaction) { trill.ChangeValue(transaction, level); });
}

void EditKeySignature(CNotavio4View& view, CKeySignatureChunk& key)
{
    CKeySignaturePropertiesDlg dialog(key.GetKey(), &view);
    if (dialog.exec() != QDialog::Accepted || dialog.GetKey() == key.GetKey())
        return;
    Record(view, "Properties", [&](CUndoTransaction& transaction) { key.ChangeKey(transaction, dialog.GetKey()); });
}

void EditTimeSignature(CNotavio4View& view, CTimeSignatureChunk& time)
{
    CTimeSignaturePropertiesDlg dialog(time.GetValue(), &view);
    if (dialog.exec() != QDialog::Accepted || dialog.GetTime() == time.GetValue())
        return;
    Record(view, "Properties", [&](CUndoTransaction& transaction) { time.ChangeValue(transaction, dialog.GetTime()); });
}

void EditTuplet(CNotavio4View& view, CTupletChunkData& tuplet)
{
    const TTupletLabel& label = tuplet.GetLabel();
    CTupletPropertiesDlg dialog(label.ratio.actual, label.ratio.normal, label.text.find(':') == std::string::npos,
                                tuplet.IsHidden(), &view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    using Scope = CTupletPropertiesDlg::HideScope;
    Record(view, "Properties", [&](CUndoTransaction& transaction) {
        const TTupletLabel changed = MakeTupletLabel(dialog.GetDivision(), dialog.GetValue(), dialog.HidesNumber());
        if (changed != tuplet.GetLabel())
            tuplet.ChangeData(transaction, changed);
        if (dialog.GetSymbolScope() == Scope::Others)
            HideTupletsFrom(transaction, tuplet, dialog.HidesSymbol());
        else if (tuplet.IsHidden() != dialog.HidesSymbol())
            tuplet.Hide(transaction, dialog.HidesSymbol());
        if (dialog.GetNumberScope() == Scope::Others)
            SetTupletNumbersAll(transaction, dialog.HidesNumber());
    });
}

// The soft and the loud end of a velocity range, each kept in its own setting whichever way the symbol goes.
struct TVelocitySettings {
    TSetting<int> soft;
    TSetting<int> loud;
};

TTwoValueConfig VelocityConfig(const TVelocitySettings& settings, bool crescendo)
{
    const int soft = Settings().Get(settings.soft);
    const int loud = Settings().Get(settings.loud);
    const int factorySoft = FactoryValue(settings.soft);
    const int factoryLoud = FactoryValue(settings.loud);
    return {.firstLabel = "Start:",
            .secondLabel = "Ending:",
            .minimum = 10,
            .maximum = 127,
            .defaultFirst = crescendo ? soft : loud,
            .defaultSecond = crescendo ? loud : soft,
            .factoryFirst = crescendo ? factorySoft : factoryLoud,
            .factorySecond = crescendo ? factoryLoud : factorySoft,
            .secondNotAboveFirst = !crescendo,
            .firstNotAboveSecond = crescendo};
}

void StoreVelocities(const CDynaChunkPropDlg& dialog, const TVelocitySettings& settings, bool crescendo)
{
    if (dialog.WasResetPressed()) {
        Settings().Set(settings.soft, FactoryValue(settings.soft));
        Settings().Set(settings.loud, FactoryValue(settings.loud));
    }
    if (dialog.IsForFutureFiles()) {
        const TTwoValues values = dialog.GetValues();
        Settings().Set(settings.soft, crescendo ? values.first : values.second);
        Settings().Set(settings.loud, crescendo ? values.second : values.first);
    }
}

void EditHairpin(CNotavio4View& view, CHairpinChunkData& hairpin)
{
    const bool crescendo = hairpin.IsCrescendo();
    const TVelocitySettings settings{setting::kHairpinSoftVelocity, setting::kHairpinLoudVelocity};
    TTwoValueConfig config = VelocityConfig(settings, crescendo);
    config.title = "Hairpin Properties";
    config.applyToAllText = "Apply this velocity range to all Hairpins?";
    const TBeginEnd velocities = hairpin.GetVelocities();
    CDynaChunkPropDlg dialog(config, {velocities.begin, velocities.end}, &view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    StoreVelocities(dialog, settings, crescendo);
    const TTwoValues values = dialog.GetValues();
    Record(view, "Hairpin properties", [&](CUndoTransaction& transaction) {
        if (dialog.AppliesToAll())
            SetHairpinVelocitiesAll(transaction, values.first, values.second, hairpin.GetKind());
        else if (TBeginEnd{values.first, values.second} != velocities)
            hairpin.ChangeVelocities(transaction, values.first, values.second);
    });
}

void EditCrescendoSymbol(CNotavio4View& view, CCrescendoChunkData& span)
{
    const bool crescendo = span.IsCrescendo();
    const TVelocitySettings settings{setting::kCrescendoSoftVelocity, setting::kCrescendoLoudVelocity};
    TTwoValueConfig config = VelocityConfig(settings, crescendo);
    config.title = crescendo ? "Crescendo Properties" : "Decrescendo Properties";
    config.applyToAllText =
        crescendo ? "Apply this velocity range to all crescendos?" : "Apply this velocity range to all decrescendos?";
    config.showUncommonName = true;
    const TBeginEnd velocities = span.GetVelocities();
    CDynaChunkPropDlg dialog(config, {velocities.begin, velocities.end, false, ToQString(span.GetCustomText())}, &view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    StoreVelocities(dialog, settings, crescendo);
    const TTwoValues values = dialog.GetValues();
    Record(view, "Dynamics properties", [&](CUndoTransaction& transaction) {
        if (values.uncommonName.toStdString() != span.GetCustomText())
            span.ChangeUncommonName(transaction, values.uncommonName.toStdString());
        if (dialog.AppliesToAll())
            SetCrescendoVelocitiesAll(transaction, values.first, values.second, span.GetKind());
        else if (TBeginEnd{values.first, values.second} != velocities)
            span.ChangeVelocities(transaction, values.first, values.second);
    });
}

void EditSlur(CNotavio4View& view, CSlurChunkData& slur)
{
    const int stored = Settings().Get(setting::kSlurExtension);
    const int factory = FactoryValue(setting::kSlurExtension);
    const TTwoValueConfig config{.title = "Slur Properties",
                                 .secondLabel = "Extend duration:\n (in %)",
                                 .applyToAllText = "Apply extended duration (legato) to all slurs?",
                                 .minimum = 10,
                                 .maximum = 50,
                                 .defaultSecond = stored & kSlurAmountMask,
                                 .defaultNone = (stored & kSlurNoneBit) != 0,
                                 .factorySecond = factory & kSlurAmountMask,
                                 .factoryNone = (factory & kSlurNoneBit) != 0,
                                 .hideFirst = true,
                                 .hideNone = false,
                                 .applyToAll = true};
    CDynaChunkPropDlg dialog(config, {0, slur.GetExtendValue(), slur.IsExtendOff()}, &view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TTwoValues values = dialog.GetValues();
    const int amount = std::abs(values.second);
    if (dialog.WasResetPressed())
        Settings().Set(setting::kSlurExtension, factory);
    if (dialog.IsForFutureFiles())
        Settings().Set(setting::kSlurExtension, amount | (values.none ? kSlurNoneBit : 0));
    Record(view, "Slur properties", [&](CUndoTransaction& transaction) {
        if (dialog.AppliesToAll())
            SetSlurExtensionAll(transaction, amount, !values.none);
        else if (amount != slur.GetExtendValue() || values.none != slur.IsExtendOff())
            slur.ChangeExtendDuration(transaction, amount, !values.none);
    });
}

void EditDynamicMarking(CNotavio4View& view, CDynaSymbolChunk& mark)
{
    const int kind = static_cast<int>(mark.GetKind());
    const bool listed = kind >= 0 && kind < setting::kDynamicsVelocities.count;
    const TSetting<int> stored = setting::kDynamicsVelocities[kind];
    constexpr int kOtherVolume = 85;
    const TTwoValueConfig config{.title = "Dynamic Marking Properties",
                                 .secondLabel = "Volume",
                                 .applyToAllText = "Apply this volume to all dynamic markings of this type?",
                                 .minimum = 10,
                                 .maximum = 127,
                                 .defaultSecond = listed ? Settings().Get(stored) : kOtherVolume,
                                 .factorySecond = listed ? FactoryValue(stored) : kOtherVolume,
                                 .hideFirst = true,
                                 .showUncommonName = true,
                                 .applyToAll = true};
    CDynaChunkPropDlg dialog(config, {0, mark.GetVolume(), false, ToQString(mark.GetText())}, &view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TTwoValues values = dialog.GetValues();
    if (listed && dialog.WasResetPressed())
        Settings().Set(stored, FactoryValue(stored));
    if (listed && dialog.IsForFutureFiles())
        Settings().Set(stored, values.second);
    Record(view, "Dynamic symbol properties", [&](CUndoTransaction& transaction) {
        if (values.uncommonName.toStdString() != mark.GetText())
            mark.ChangeUncommonName(transaction, values.uncommonName.toStdString());
        if (dialog.AppliesToAll())
            SetDynamicsVolumeAll(transaction, kind, values.second);
        else if (values.second != mark.GetVolume())
            mark.ChangeVolume(transaction, values.second);
    });
}

struct TTempoSpanRow {
    TempoChange change;
    const char* title;
    int minimum;
    int maximum;
    TSetting<int> begin;
    TSetting<int> end;
    bool speedsUp;
};

constexpr TTempoSpanRow kTempoSpans[] = {
    {TempoChange::Accelerando, "Accelerando Properties", 100, 400, setting::kAccelerandoBegin, setting::kAccelerandoEnd,
     true},
    {TempoChange::Decelerando, "Descelerando Properties", 15, 100, setting::kDecelerandoBegin, setting::kDecelerandoEnd,
     false},
    {TempoChange::Ritenuto, "Ritenuto Properties", 15, 100, setting::kRitenutoBegin, setting::kRitenutoEnd, false},
};

void EditTempoSpan(CNotavio4View& view, CAccelerandoChunkData& span)
{
    const auto row = std::ranges::find(kTempoSpans, span.GetChange(), &TTempoSpanRow::change);
    if (row == std::end(kTempoSpans))
        return;
    const TTwoValueConfig config{.title = row->title,
                                 .firstLabel = "Start (in %):",
                                 .secondLabel = "Ending (in %):",
                                 .applyToAllText = "Apply this tempo range to all tempo markings of this type?",
                                 .minimum = row->minimum,
                                 .maximum = row->maximum,
                                 .defaultFirst = Settings().Get(row->begin),
                                 .defaultSecond = Settings().Get(row->end),
                                 .factoryFirst = FactoryValue(row->begin),
                                 .factorySecond = FactoryValue(row->end),
                                 .secondNotAboveFirst = !row->speedsUp,
                                 .firstNotAboveSecond = row->speedsUp,
                                 .showUncommonName = true};
    const TBeginEnd values = span.GetValues();
    CDynaChunkPropDlg dialog(config, {values.begin, values.end, false, ToQString(span.GetCustomText())}, &view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TTwoValues chosen = dialog.GetValues();
    if (dialog.WasResetPressed()) {
        Settings().Set(row->begin, FactoryValue(row->begin));
        Settings().Set(row->end, FactoryValue(row->end));
    }
    if (dialog.IsForFutureFiles()) {
        Settings().Set(row->begin, chosen.first);
        Settings().Set(row->end, chosen.second);
    }
    Record(view, "Accelerando/descelerando properties", [&](CUndoTransaction& transaction) {
        if (chosen.uncommonName.toStdString() != span.GetCustomText())
            span.ChangeUncommonName(transaction, chosen.uncommonName.toStdString());
        if (dialog.AppliesToAll())
            SetTempoSpanValuesAll(transaction, span.GetKind(), chosen.first, chosen.second);
        else if (TBeginEnd{chosen.first, chosen.second} != values)
            span.ChangeValues(transaction, chosen.first, chosen.second);
    });
}

// The tempo kept for new marks of a word; the tempo of a return to the first tempo has one of its own.
TSetting<int> TempoSettingOf(TempoWord word)
{
    return word == TempoWord::ATempo
               ? setting::kATempoTempo
               : setting::kTempoWordTempi[static_cast<int>(word) - static_cast<int>(TempoWord::Lento)];
}

void EditTempoMarking(CNotavio4View& view, CTempoSymbolChunk& mark)
{
    const TempoWord word = mark.GetKind();
    const bool known = word >= TempoWord::Lento && word <= TempoWord::ATempo;
    const TSetting<int> stored = TempoSettingOf(known ? word : TempoWord::Lento);
    const int scoreTempo = view.GetScore().GetDefaultQuarterTempo();
    const int storedTempo = known ? Settings().Get(stored) : 0;
    const int factoryTempo = known ? FactoryValue(stored) : 0;
    const TTwoValueConfig config{.title = "Tempo Marking Properties",
                                 .secondLabel = "Tempo:",
                                 .applyToAllText = "Apply this tempo setting to all tempo markings of this type? ",
                                 .noneText = "Back to default",
                                 .minimum = 20,
                                 .maximum = 400,
                                 .defaultSecond = storedTempo > 0 ? storedTempo : scoreTempo,
                                 .defaultNone = storedTempo <= 0,
                                 .factorySecond = factoryTempo > 0 ? factoryTempo : scoreTempo,
                                 .factoryNone = factoryTempo <= 0,
                                 .hideFirst = true,
                                 .hideNone = false,
                                 .showUncommonName = true,
                                 .applyToAll = true};
    const int own = mark.GetTempoValue();
    CDynaChunkPropDlg dialog(config, {0, own > 0 ? own : scoreTempo, own <= 0, ToQString(mark.GetText())}, &view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TTwoValues values = dialog.GetValues();
    const int tempo = values.none ? CTempoSymbolChunk::kScoreTempo : values.second;
    if (known && dialog.WasResetPressed())
        Settings().Set(stored, factoryTempo);
    if (known && dialog.IsForFutureFiles())
        Settings().Set(stored, tempo);
    Record(view, "Tempo properties", [&](CUndoTransaction& transaction) {
        if (values.uncommonName.toStdString() != mark.GetText())
            mark.ChangeUncommonName(transaction, values.uncommonName.toStdString());
        if (dialog.AppliesToAll())
            SetTempoWordTempoAll(transaction, static_cast<int>(word), tempo);
        else if (tempo != own)
            mark.ChangeTempo(transaction, tempo);
    });
}

void EditBarline(CNotavio4View& view, CBarlineChunk& barline)
{
    CSystem* bar = barline.GetRightBar();
    const int pageLayout = barline.GetParam(BarlineParam::PageLayout);
    const TBarlineProperties before{.playback = bar && bar->GetParam(BarParam::Playback) ? 0 : 1,
                                    .pageLayout = pageLayout == 1 || pageLayout == 2 ? pageLayout : 0,
                                    .invisible = barline.GetParam(BarlineParam::Hidden) != 0,
                                    .repeat = barline.GetParam(BarlineParam::RepeatCount) - 2};
    // Only a barline inside a printed line can end one.
    const bool splitEnabled = barline.GetLeftBar() && bar && !barline.FindLineStart();
    const bool repeatEnabled = IsLeftRepeat(barline.GetType());
    const bool playbackEnabled = !view.GetDocument().GetProperties().Get(setting::kPlayAsWritten);
    CBarlinePropertiesDlg dialog(before, splitEnabled, repeatEnabled, playbackEnabled, &view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TBarlineProperties after = dialog.GetProperties();
    Record(view, "Properties", [&](CUndoTransaction& transaction) {
        if (playbackEnabled && bar && after.playback != before.playback)
            bar->ChangeParam(transaction, BarParam::Playback, after.playback == 0 ? 1 : 0);
        const std::pair<BarlineParam, int> params[] = {{BarlineParam::PageLayout, after.pageLayout},
                                                       {BarlineParam::Hidden, after.invisible},
                                                       {BarlineParam::RepeatCount, after.repeat + 2}};
        for (const auto& [param, value] : params)
            if (barline.GetParam(param) != value)
                barline.SetParam(transaction, param, value);
        if (after.split)
            SplitLineAtBarline(transaction, barline);
    });
}

// The attribute that holds the playback of each mark, and whether a symbol has the mark.
DurationAttribute AttributeOf(StemMark mark)
{
    constexpr DurationAttribute kAttributes[] = {DurationAttribute::StaccatoAmount, DurationAttribute::TenutoAmount,
                                                 DurationAttribute::FermataPercent, DurationAttribute::AccentAmount};
    return kAttributes[static_cast<int>(mark)];
}

bool HasMark(const CDurationChunk& symbol, StemMark mark)
{
    if (mark == StemMark::Fermata)
        return symbol.GetFermata() != MarkSide::None;
    const auto* stem = dynamic_cast<const CStemChunk*>(&symbol);
    if (!stem)
        return false;
    const CStemArticulations& marks = stem->GetArticulations();
    return (mark == StemMark::Staccato ? marks.staccato
            : mark == StemMark::Tenuto ? marks.tenuto
                                       : marks.accent) != MarkSide::None;
}

TStemDialogInput GetStemInput(const CDurationChunk& symbol, const CStemChunk* stem, const CNoteChunk* note)
{
    TStemDialogInput input{.hasStem = stem != nullptr,
                           .hasNote = note != nullptr,
                           .noteSelected = note && note->IsSelected(),
                           .durationCode = symbol.GetDurationCode(),
                           .dots = symbol.GetDots(),
                           .headShape = note ? static_cast<int>(note->GetHeadShape()) : 0,
                           .halfBeam = symbol.GetHookSide() == HookSide::Right ? 1 : 0,
                           .beamed = symbol.IsBeamed()};
    if (stem) {
        const CStemArticulations& marks = stem->GetArticulations();
        input.ornament = marks.turn != MarkSide::None              ? Ornament::Turn
                         : marks.invertedMordent != MarkSide::None ? Ornament::UpperMordent
                         : marks.mordent != MarkSide::None         ? Ornament::LowerMordent
                                                                   : Ornament::None;
        input.upperAccidental = marks.upperAccidental;
        input.lowerAccidental = marks.lowerAccidental;
    }
    for (const StemMark mark : {StemMark::Staccato, StemMark::Tenuto, StemMark::Fermata, StemMark::Accent}) {
        const bool applies = mark == StemMark::Fermata || stem;
        input.playback[static_cast<std::size_t>(mark)] = applies ? symbol.GetAttribute(AttributeOf(mark)) : 0;
        input.present[static_cast<std::size_t>(mark)] = HasMark(symbol, mark);
    }
    return input;
}

void ChangeHeads(CUndoTransaction& transaction, const CNoteChunk& note, const TStemDialogResult& result)
{
    const auto shape = static_cast<HeadShape>(result.headShape);
    const auto change = [&](CNoteChunk& target) {
        if (target.GetHeadShape() != shape)
            target.ChangeHeadShape(transaction, shape);
    };
    const CStemChunk& stem = *note.GetStem();
    for (CNoteChunk* other : CollectAll<CNoteChunk>(transaction.GetScore())) {
        const CStemChunk* otherStem = other->GetStem();
        const bool similar = result.similarValues && otherStem && otherStem->GetStaff() == stem.GetStaff() &&
                             otherStem->GetValue() == stem.GetValue() && otherStem->GetDots() == stem.GetDots();
        const bool selected = result.selectedNotes && other->IsSelected() &&
                              other->GetMeasure()->GetPart() == note.GetMeasure()->GetPart();
        if (other == &note || similar || selected)
            change(*other);
    }
}

void ChangeMarks(CUndoTransaction& transaction, CDurationChunk& symbol, const TStemDialogResult& result)
{
    for (const StemMark mark : {StemMark::Fermata, StemMark::Accent, StemMark::Staccato, StemMark::Tenuto}) {
        const auto entry = std::ranges::find(result.marks, mark, &TMarkPlayback::mark);
        if (entry == result.marks.end() || !HasMark(symbol, mark))
            continue;
        const int code = MarkPlaybackCode(mark, entry->value, entry->dontUse);
        const DurationAttribute attribute = AttributeOf(mark);
        std::vector<CDurationChunk*> targets{&symbol};
        if (entry->applyToAll)
            targets = CollectAll<CDurationChunk>(transaction.GetScore());
        for (CDurationChunk* target : targets)
            if (HasMark(*target, mark) && target->GetAttribute(attribute) != code)
                target->ChangeAttribute(transaction, attribute, code);
    }
}

void EditNoteRest(CNotavio4View& view, CDurationChunk& symbol, CNoteChunk* clickedNote)
{
    auto* stem = dynamic_cast<CStemChunk*>(&symbol);
    if (!stem && !dynamic_cast<CRestChunk*>(&symbol))
        return;
    CNoteChunk* note =
        stem && stem->GetDurationCode() >= 3 ? (clickedNote ? clickedNote : stem->GetFirstNote()) : nullptr;
    CStemPropDlg dialog(GetStemInput(symbol, stem, note), &view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TStemDialogResult result = dialog.GetResult();
    Record(view, "Properties", [&](CUndoTransaction& transaction) {
        if (note)
            ChangeHeads(transaction, *note, result);
        const int hook = symbol.GetHookSide() == HookSide::Right ? 1 : 0;
        if (stem && stem->GetDurationCode() >= 5 && result.halfBeam != hook)
            symbol.ChangeAttribute(transaction, DurationAttribute::HookSide, result.halfBeam);
        if (result.durationCode != symbol.GetDurationCode())
            symbol.ChangeDurationCode(transaction, NoteValueOfCode(result.durationCode));
        if (result.dots != symbol.GetDots())
            symbol.ChangeDots(transaction, result.dots);
        ChangeMarks(transaction, symbol, result);
        if (stem) {
            CStemArticulations marks = stem->GetArticulations();
            marks.upperAccidental = result.upperAccidental;
            marks.lowerAccidental = result.lowerAccidental;
            if (!(marks == stem->GetArticulations()))
                stem->ReplaceArticulations(transaction, marks);
        }
    });
}

void EditNote(CNotavio4View& view, CNoteChunk& note)
{
    if (CStemChunk* stem = note.GetStem())
        EditNoteRest(view, *stem, &note);
}

void EditStem(CNotavio4View& view, CStemChunk& stem)
{
    EditNoteRest(view, stem, nullptr);
}

void EditRest(CNotavio4View& view, CRestChunk& rest)
{
    EditNoteRest(view, rest, nullptr);
}

void EditExpression(CNotavio4View& view, CExpressionChunk& expression)
{
    ChangeExpression(view, expression);
}

template <class T>
bool Try(CNotavio4View* view, CScoreObject& symbol, void (*edit)(CNotavio4View&, T&))
{
    T* typed = dynamic_cast<T*>(&symbol);
    if (typed && view)
        edit(*view, *typed);
    return typed != nullptr;
}

bool Dispatch(CNotavio4View* view, CScoreObject& symbol)
{
    if (auto* mark = dynamic_cast<CTempoMarkChunk*>(&symbol); mark && !mark->GetTempoMark().visible)
        return false; // shows no metronome value
    // The first that takes the symbol opens its dialog.
    const std::function<bool()> handlers[] = {
        [&] { return Try(view, symbol, EditTempoMark); },
        [&] { return Try(view, symbol, EditArpeggio); },
        [&] { return Try(view, symbol, EditTrill); },
        [&] { return Try(view, symbol, EditKeySignature); },
        [&] { return Try(view, symbol, EditTimeSignature); },
        [&] { return Try(view, symbol, EditBarline); },
        [&] { return Try(view, symbol, EditTuplet); },
        [&] { return Try(view, symbol, EditHairpin); },
        [&] { return Try(view, symbol, EditCrescendoSymbol); },
        [&] { return Try(view, symbol, EditSlur); },
        [&] { return Try(view, symbol, EditDynamicMarking); },
        [&] { return Try(view, symbol, EditTempoSpan); },
        [&] { return Try(view, symbol, EditTempoMarking); },
        [&] { return Try(view, symbol, EditExpression); },
        [&] { return Try(view, symbol, EditNote); },
        [&] { return Try(view, symbol, EditStem); },
        [&] { return Try(view, symbol, EditRest); },
    };
    return std::ranges::any_of(handlers, [](const std::function<bool()>& handler) { return handler(); });
}

} // namespace

CScoreObject* FindPropertiesTarget(const CScore& score)
{
    return FindSelected(score);
}

bool HasPropertiesDialog(const CScoreObject& symbol)
{
    return Dispatch(nullptr, const_cast<CScoreObject&>(symbol));
}

bool EditSymbolProperties(CNotavio4View& view, CScoreObject& symbol)
{
    return Dispatch(&view, symbol);
}

void AddPropertiesCommand(CCommandTable& commands)
{
    // Looking for the selection walks the whole score, which is too slow for every update of the menus.
    commands.Add<CNotavio4View>({"edit.properties", "P&roperties...", "Edit:50", "Alt+Return"})
        .Run([](CNotavio4View& view) {
            if (CScoreObject* symbol = FindPropertiesTarget(view.GetScore()))
                EditSymbolProperties(view, *symbol);
            else
                ShowMessageBox("Please select a symbol first.");
        });
}

} // namespace notavio
