\version "2.24.0"
\paper { paper-height = 210\mm indent = 0 ragged-last = ##f tagline = ##f system-system-spacing.basic-distance = 16 }
{
  \clef treble \key a \major \time 3/4 a'4 b' cis'' | d''2. | \key f \major f'4 g' a' | bes'2. | \break
  \clef bass \key f \minor \time 6/8 f4. c | aes,4. f, | \key c \major g,4. c | f,2. | \break
  \clef alto \key d \major \time 4/4 d'4 e' fis' g' | a'1 | \clef treble d''4 e'' fis'' g'' | a''1 | \break
  \clef treble \key ces \major \numericTimeSignature \time 2/2 ces''2 des'' | es''1 | \key g \major g'2 a' | b'1 | \break
  \clef treble \key cis \major \time 12/8 cis''4. dis'' eis'' fis'' | gis''1. | cis''4. dis'' eis'' fis'' | gis''1. | \break
  \key c \major \time 3/4 g''4 a'' b'' | c'''2. | bes'4 c'' d'' | e''2. | \break
  fis''4 g'' a'' | b''2. | c''2. | d''2. |
}
