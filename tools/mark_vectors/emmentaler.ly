\version "2.24.0"
\paper { paper-width = 600\mm paper-height = 60\mm indent = 0 ragged-right = ##t tagline = ##f }
\layout { \context { \Staff \remove Time_signature_engraver \remove Clef_engraver \remove Bar_engraver } }
{
  \cadenzaOn
  c''1\pppp s1 c''1\ppp s1 c''1\pp s1 c''1\p s1 c''1\mp s1 c''1\mf s1 c''1\f s1 c''1\ff s1 c''1\fff s1
  c''1\ffff s1 c''1\sf s1 c''1\sfz s1 c''1\fp s1 c''1\sustainOn s1 c''1\sustainOff
}
