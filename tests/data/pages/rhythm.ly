\version "2.24.0"
\paper { paper-height = 80\mm indent = 0 ragged-last = ##f tagline = ##f system-system-spacing.basic-distance = 16 }
{
  \time 4/4
  a4 b8. cis'16 d'8[ e'] fis'4 | g'16[ a' b' c''] d''32[ e'' f'' g'' a'' b'' c''' d'''] e'''2 |
  e''16[ f'' a'' f''-.] g''[ e'' b'' g''-.] c''4. b'8 | g'8[ a' b' f''-.] e''2 | \break
  c''4-. d''8.[ e''16] f''8[ g''-.] a''4 | b''16[ a'' g'' f''] e''8[ d''] c''2 | \grace b''8 a''4 \grace { c'''16 } b''4 \grace f'8 e'2 |
}
