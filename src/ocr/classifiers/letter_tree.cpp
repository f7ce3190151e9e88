#include "ocr/classifiers/letter_tree.h"

namespace notavio {

namespace {

constexpr int Leaf(char letter)
{
    return static_cast<int>(kLetterClasses.find(letter));
}

constexpr int Fork(int row)
{
    return kLetterClassCount + row;
}

// Distinctive shapes leave the spine early; the look-alikes lie deepest.
constexpr std::array<TLetterFork, kLetterNodeCount - kLetterClassCount> kForks = {{
    {Fork(1), Fork(2)},        // 0
    {Leaf('-'), Leaf('=')},    // 1
    {Fork(3), Leaf('.')},      // 2
    {Leaf('4'), Fork(4)},      // 3
    {Fork(5), Leaf('L')},      // 4
    {Fork(6), Fork(7)},        // 5
    {Leaf('2'), Leaf('z')},    // 6
    {Fork(8), Leaf('?')},      // 7
    {Fork(9), Fork(64)},       // 8
    {Fork(10), Leaf(':')},     // 9
    {Fork(11), Fork(12)},      // 10
    {Leaf('K'), Leaf('x')},    // 11
    {Leaf('3'), Fork(13)},     // 12
    {Fork(14), Leaf('N')},     // 13
    {Fork(15), Fork(16)},      // 14
    {Leaf('Y'), Leaf('v')},    // 15
    {Fork(17), Leaf('\'')},    // 16
    {Fork(18), Leaf('e')},     // 17
    {Fork(19), Leaf('a')},     // 18
    {Fork(20), Leaf('9')},     // 19
    {Fork(21), Leaf('m')},     // 20
    {Fork(22), Fork(24)},      // 21
    {Fork(23), Leaf('o')},     // 22
    {Leaf('G'), Leaf('Q')},    // 23
    {Fork(25), Leaf('c')},     // 24
    {Fork(26), Leaf('g')},     // 25
    {Fork(27), Fork(29)},      // 26
    {Fork(28), Leaf('5')},     // 27
    {Leaf('8'), Leaf('s')},    // 28
    {Fork(30), Fork(43)},      // 29
    {Fork(31), Fork(32)},      // 30
    {Leaf('#'), Leaf('&')},    // 31
    {Fork(33), Leaf('(')},     // 32
    {Fork(34), Leaf(';')},     // 33
    {Fork(35), Leaf(')')},     // 34
    {Fork(36), Leaf('/')},     // 35
    {Fork(37), Leaf('J')},     // 36
    {Fork(38), Leaf('!')},     // 37
    {Fork(39), Leaf('t')},     // 38
    {Fork(40), Leaf('j')},     // 39
    {Fork(41), Leaf('i')},     // 40
    {Fork(42), Leaf('l')},     // 41
    {Leaf('1'), Leaf('I')},    // 42
    {Fork(44), Leaf('k')},     // 43
    {Fork(45), Fork(46)},      // 44
    {Leaf('f'), Leaf('y')},    // 45
    {Fork(47), Leaf(kSharpS)}, // 46
    {Fork(48), Fork(50)},      // 47
    {Fork(49), Leaf('h')},     // 48
    {Leaf('b'), Leaf('%')},    // 49
    {Fork(51), Fork(52)},      // 50
    {Leaf('7'), Leaf('T')},    // 51
    {Fork(53), Fork(56)},      // 52
    {Fork(54), Leaf('E')},     // 53
    {Fork(55), Leaf('r')},     // 54
    {Leaf('F'), Leaf('p')},    // 55
    {Fork(57), Leaf('6')},     // 56
    {Fork(58), Leaf('D')},     // 57
    {Fork(59), Fork(60)},      // 58
    {Leaf('M'), Leaf('w')},    // 59
    {Fork(61), Fork(63)},      // 60
    {Fork(62), Leaf('u')},     // 61
    {Leaf('H'), Leaf('n')},    // 62
    {Leaf('B'), Leaf('R')},    // 63
    {Fork(65), Leaf('A')},     // 64
    {Leaf('d'), Leaf('q')},    // 65
}};

} // namespace

int GetLetterRoot()
{
    return Fork(0);
}

TLetterFork GetLetterFork(int node)
{
    return kForks[node - kLetterClassCount];
}

CSVM::TAnswer CSVM::Classify(const TFeatures& features) const
{
    int node = GetLetterRoot();
    while (!IsLetterLeaf(node)) {
        const TLetterFork fork = GetLetterFork(node);
        node = m_model.nodes[node].Evaluate(features) > 0.0 ? fork.first : fork.second;
    }
    return {node, m_model.nodes[node].Evaluate(features) > 0.0};
}

bool CSVM::IsOutsideTrainingRange(const TFeatures& features, int letterClass) const
{
    constexpr double kMaxMeanExcess = 0.001;
    if (kLetterClasses[letterClass] == kSharpS)
        return false;

    const TFeatureRange& range = m_model.ranges[letterClass];
    double sum = 0.0;
    for (int feature = 0; feature < kFeatureCount; ++feature) {
        const int lowest = range.lowest[feature];
        const int highest = range.highest[feature];
        const int excess = std::max(0, features[feature] - highest) + std::max(0, lowest - features[feature]);
        if (excess > 0)
            sum += static_cast<double>(excess) / std::max(1, GetFeatureMaximum(feature) - highest + lowest);
    }
    return sum / kFeatureCount >= kMaxMeanExcess;
}

bool CSVM::IsItalic(const TFeatures& features) const
{
    return m_model.italic.Evaluate(features) >= 0.0;
}

} // namespace notavio
