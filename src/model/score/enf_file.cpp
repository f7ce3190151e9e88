#include "model/score/enf_file.h"

#include "model/drawing/text_styles.h"
#include "model/score/enf_object_list.h"
#include "model/score/enf_write_stream.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/score_document.h"

#include <ranges>

namespace notavio {

namespace {

constexpr KindTag kOlderMagic = MakeTag("EMNF");
constexpr std::size_t kReservedHeaderSize = 10;
constexpr int kHighestControllerValue = 127;

// The versions that brought the records, and each later addition to the score block.
constexpr int kVersionWithRecords = 512;
constexpr int kVersionWithCurrentPart = 513;
constexpr int kVersionWithLayoutFlag = 516;
constexpr int kVersionWithPercussionMix = 525;
constexpr int kVersionWithDeviceVolumes = 528;
constexpr int kVersionWithPalettes = 581;

void WriteProperties(CENFWriteStream& stream, const CProperties& properties)
{
    const std::vector<TPropertyValue> values = properties.GetValues();
    stream.WriteCount(values.size());
    for (const TPropertyValue& value : values) {
        stream.WriteU16(value.id);
        stream.WriteBool(value.isText);
        if (value.isText)
            stream.WriteString(value.text);
        else
            stream.WriteI32(value.number);
    }
}

void ReadProperties(CENFReadStream& stream, CProperties& properties)
{
    for (int count = stream.ReadCount(); count > 0; --count) {
        TPropertyValue value;
        value.id = stream.ReadU16();
        value.isText = stream.ReadBool();
        if (value.isText)
            value.text = stream.ReadString();
        else
            value.number = stream.ReadI32();
        properties.Restore(value);
    }
}

void WriteScoreBlock(CENFWriteStream& stream, const CScoreDocument& document)
{
    const CScore& score = document.GetScore();
    stream.WriteString(score.GetTitle());
    stream.WriteString(score.GetComposer());
    stream.WriteEnum(score.GetDefaultTempo().unit, 2);
    stream.WriteU8(score.GetDefaultTempo().dots);
    stream.WriteU16(score.GetDefaultTempo().beatsPerMinute);
    score.GetInstrumentTemplates().Write(stream);
    score.GetTextStyles().WriteStyles(stream.GetWriter());
    WriteProperties(stream, document.GetProperties());
    document.GetPaletteState().Write(stream);
    score.GetDrumTrack().plan.Write(stream);
    stream.WriteLink(score.GetCurrentPart());
    for (const TMixerSettings::TDeviceVolume& volume : score.GetMixer().devices) {
        stream.WriteU16(volume.left);
        stream.WriteU16(volume.right);
    }
    stream.WriteU32(score.GetMixer().percussionPan);
    stream.WriteU32(score.GetMixer().percussionVolume);
    stream.WriteU8(score.GetParam(ScoreParam::RecognizedLayout));
}

// Loading and copying can leave objects without content. Children go first, so that their owners notice; the second
// round is for the spanners that have lost a member in the first, and for their markers.
void RemoveEmptyObjects(const ObjectList& objects)
{
    for (int round = 0; round < 2; ++round) {
        for (CScoreObject* object : objects | std::views::reverse) {
            if (!object->IsRemoved())
                object->RemoveIfEmpty();
        }
    }
}

// Reads and checks everything before it touches the document.
class CScoreLoader {
public:
    CScoreLoader(CScoreDocument& document, CENFReadStream& stream)
        : m_document(document), m_stream(stream), m_score(std::make_unique<CScore>(&document))
    {
    }

    // False when cancelled.
    bool Read(IProgress* progress)
    {
        m_stream.Skip(kReservedHeaderSize);
        const std::vector<ObjectId> partIds = m_stream.ReadIdList();
        ReadScoreBlock();
        if (!m_records.ReadRecords(m_stream, progress))
            return false;
        m_records.Renumber(*m_score);
        m_records.ResolveLinks(m_stream, CENFObjectList::MissingLinks::Refuse);
        TakeParts(partIds);
        return true;
    }

    void Commit()
    {
        m_document.GetProperties().CopyFrom(m_properties);
        m_document.GetPaletteState() = m_palettes;
        for (std::unique_ptr<CPart>& part : m_parts) {
            if (m_stream.GetVersion() < CStaff::kVersionWithStaffDrumMaps) {
                for (const auto& staff : part->GetSystemManager().GetStaves())
                    staff->SetDrumMap(m_sharedDrumMap);
            }
            m_score->InsertPart(m_score->GetPartCount(), std::move(part));
        }
        m_score->SetCurrentPart(dynamic_cast<CPart*>(m_records.FindStored(m_currentPartId)));
        RemoveEmptyObjects(m_records.GetObjects());
        m_document.SetScore(std::move(m_score));
    }

private:
    void ReadScoreBlock()
    {
        const int version = m_stream.GetVersion();
        m_score->SetTitleAndComposer({m_stream.ReadString(), m_stream.ReadString()});
        m_score->SetDefaultTempo({NoteValueOfCode(m_stream.ReadU16()), m_stream.ReadU8(), m_stream.ReadU16()});
        CInstrumentTemplates instruments = m_score->GetInstrumentTemplates();
        instruments.Read(m_stream);
        m_score->SetInstrumentTemplates(instruments);
        m_stream.ReadBlock([this](CByteReader& bytes) { m_score->EditTextStyles().ReadStyles(bytes); }, "text styles");
        ReadProperties(m_stream, m_properties);
        if (version >= kVersionWithPalettes)
            m_palettes.Read(m_stream);
        TDrumTrack drumTrack;
        drumTrack.plan.Read(m_stream);
        m_score->SetDrumTrack(drumTrack);
        if (version >= kVersionWithCurrentPart)
            m_currentPartId = m_stream.ReadU32();
        if (version < CStaff::kVersionWithStaffDrumMaps)
            m_sharedDrumMap.Read(m_stream);
        ReadMixer(m_score->GetMixer());
        if (version >= kVersionWithLayoutFlag)
            m_score->SetParam(ScoreParam::RecognizedLayout, m_stream.ReadBool());
    }

    void ReadMixer(TMixerSettings& mixer)
    {
        if (m_stream.GetVersion() >= kVersionWithDeviceVolumes) {
            for (TMixerSettings::TDeviceVolume& volume : mixer.devices)
                volume = {m_stream.ReadU16(), m_stream.ReadU16()};
        }
        if (m_stream.GetVersion() >= kVersionWithPercussionMix) {
            mixer.percussionPan = std::clamp(m_stream.ReadI32(), 0, kHighestControllerValue);
            mixer.percussionVolume = std::clamp(m_stream.ReadI32(), 0, kHighestControllerValue);
        }
    }

    void TakeParts(const std::vector<ObjectId>& partIds)
    {
        std::vector<std::unique_ptr<CScoreObject>> roots = m_records.TakeRoots();
        for (const ObjectId id : partIds) {
            const CScoreObject* stored = m_records.FindStored(id);
            m_stream.Require(stored && stored->GetTag() == tag::kPart, "missing part");
            m_parts.push_back(Downcast<CPart>(TakeFrom(roots, *stored)));
            m_stream.Require(m_parts.back() != nullptr, "part listed twice");
        }
        m_stream.Require(roots.empty(), "record that belongs to nothing");
    }

    CScoreDocument& m_document;
    CENFReadStream& m_stream;
    std::unique_ptr<CScore> m_score;
    CProperties m_properties;
    CPaletteState m_palettes;
    CDrumStaffMap m_sharedDrumMap;
    ObjectId m_currentPartId = kNoId;
    CENFObjectList m_records;
    std::vector<std::unique_ptr<CPart>> m_parts;
};

} // namespace

TBytes WriteENF(const CScoreDocument& document)
{
    CENFWriteStream stream;
    stream.UseSerialIds();
    stream.WriteU32(kEnfMagic);
    stream.WriteU16(kEnfVersion);
    for (std::size_t i = 0; i < kReservedHeaderSize; ++i)
        stream.WriteU8(0);
    stream.WriteLinks(document.GetScore().GetParts());
    WriteScoreBlock(stream, document);
    for (const auto& part : document.GetScore().GetParts())
        part->Write(stream);
    return stream.TakeBytes();
}

CStatus ReadENF(CScoreDocument& document, CENFReadStream& stream, IProgress* progress)
{
    CScoreLoader loader(document, stream);
    try {
        stream.ReadFileHeader();
        if (stream.GetMagic() != kEnfMagic && stream.GetMagic() != kOlderMagic)
            return TError{"It is not an ENF score."};
        if (stream.GetVersion() > kEnfVersion || stream.GetVersion() < kVersionWithRecords)
            return TError{"Incorrect file version"};
        if (!loader.Read(progress))
            return TError::Cancelled();
    } catch (const CENFError& error) {
        return TError{error.what()};
    }
    loader.Commit();
    return {};
}

CPart* CopyPart(const CPart& source, CScore& target, bool markedOnly)
{
    CENFWriteStream written;
    written.SetMarkedOnly(markedOnly);
    source.Write(written);

    CENFReadStream stream(written);
    CENFObjectList records;
    try {
        records.ReadRecords(stream);
        records.Renumber(target);
        records.ResolveLinks(stream, CENFObjectList::MissingLinks::Drop);
    } catch (const CENFError&) {
        return nullptr;
    }

    // A copy does not take the drum track away from the part that has it.
    const TDrumTrack drumTrack = target.GetDrumTrack();
    CPart* copy = target.InsertPart(target.GetPartCount(), Downcast<CPart>(std::move(records.TakeRoots().front())));
    target.SetDrumTrack(drumTrack);
    RemoveEmptyObjects(records.GetObjects());
    target.UpdateStale();
    return copy;
}

} // namespace notavio
