\version "2.24.0"
\paper { paper-height = 60\mm indent = 0 ragged-last = ##f tagline = ##f }
{ \override TupletBracket.tuplet-slur = ##t \tuplet 3/2 { g'4 a' b' } c''2 | \tuplet 3/2 { d''4 e'' f'' } g''2 | \revert TupletBracket.tuplet-slur \tuplet 3/2 { g'4 g' g' } c''2 }
