#pragma once

// Operations that change one value of an object through its getter and setter:
//
//     using COpClefChg = COpSetValue<&CClefChunk::GetKind, &CClefChunk::SetKind>;
//     transaction.Do<COpClefChg>(clef, ClefKind::Bass);
//
//     using COpPartParam = COpSetKeyedValue<&CPart::GetParam, &CPart::SetParam>;
//     transaction.Do<COpPartParam>(part, PartParam::ShowTitle, 1);
//
// Values that change together travel as one struct. Setting the old value again has to restore the old state, so a
// setter must not change other stored values.

#include "model/operations/operation.h"

#include <concepts>
#include <functional>
#include <tuple>
#include <type_traits>
#include <typeinfo>

namespace notavio {

enum class Affects { SoundAndLooks, Looks };
enum class Merging { No, Yes };

template <class Target, auto Getter, auto Setter, Affects kAffects, Merging kMerging, class... Keys>
class COpValueChange final : public CScoreAtomOperation {
public:
    using Value = std::decay_t<std::invoke_result_t<decltype(Getter), Target&, Keys...>>;

    COpValueChange(Target& target, Keys... keys, Value value)
        : CScoreAtomOperation(target),
          m_keys(keys...),
          m_old(std::invoke(Getter, target, keys...)),
          m_new(std::move(value))
    {
    }

    static bool ApplyDirect(Target& target, Keys... keys, const Value& value)
    {
        // Reported on both sides of the change, which may alter the measures that the object reaches.
        Report(target);
        std::invoke(Setter, target, keys..., value);
        Report(target);
        return true;
    }

    bool Apply() override
    {
        Target* target = ResolveTarget<Target>();
        return target && std::apply([&](Keys... keys) { return ApplyDirect(*target, keys..., m_new); }, m_keys);
    }

    std::unique_ptr<COperation> CreateInverse() const override
    {
        auto inverse = std::make_unique<COpValueChange>(*this);
        std::swap(inverse->m_old, inverse->m_new);
        return inverse;
    }

    bool ChangesNothing() const override { return AreEqual(m_old, m_new); }
    bool IsMerging() const override { return kMerging == Merging::Yes; }
    bool IsSameTarget(const COperation& later) const override
    {
        return typeid(later) == typeid(*this) && Cast(later).GetTargetId() == GetTargetId() &&
               Cast(later).m_keys == m_keys;
    }
    bool CanMerge(const COperation& later) const override { return AreEqual(m_new, Cast(later).m_old); }
    void Merge(const COperation& later) override { m_new = Cast(later).m_new; }

private:
    static const COpValueChange& Cast(const COperation& other) { return static_cast<const COpValueChange&>(other); }

    static bool AreEqual([[maybe_unused]] const Value& a, [[maybe_unused]] const Value& b)
    {
        if constexpr (std::equality_comparable<Value>)
            return a == b;
        else
            return false;
    }

    static void Report(CScoreObject& target)
    {
        if (kAffects == Affects::Looks)
            target.LooksChanged();
        else
            target.SoundChanged();
    }

    std::tuple<Keys...> m_keys;
    Value m_old;
    Value m_new;
};

template <class Setter>
struct TSetterTraits;
template <class Result, class Class, class First, class... Rest>
struct TSetterTraits<Result (Class::*)(First, Rest...)> {
    using Target = Class;
    using Key = std::decay_t<First>;
};

template <auto Getter, auto Setter, Affects kAffects = Affects::SoundAndLooks, Merging kMerging = Merging::No>
using COpSetValue =
    COpValueChange<typename TSetterTraits<decltype(Setter)>::Target, Getter, Setter, kAffects, kMerging>;

// For a getter and setter whose first argument says which of several values is meant.
template <auto Getter, auto Setter, Affects kAffects = Affects::SoundAndLooks, Merging kMerging = Merging::No>
using COpSetKeyedValue = COpValueChange<typename TSetterTraits<decltype(Setter)>::Target, Getter, Setter, kAffects,
                                        kMerging, typename TSetterTraits<decltype(Setter)>::Key>;

} // namespace notavio
