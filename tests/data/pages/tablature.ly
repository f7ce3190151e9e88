\version "2.24.0"
\paper { paper-height = 50\mm indent = 0 ragged-last = ##f tagline = ##f }
\new TabStaff {
  \tabFullNotation
  <e,\6 b,\5>4 c'\2 <g\3 d'\2>2 | e'4\1 b\2 d'\2 c''\1 |
}
