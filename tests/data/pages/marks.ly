\version "2.24.0"
\paper { paper-height = 110\mm indent = 0 ragged-last = ##f tagline = ##f system-system-spacing.basic-distance = 16 }
{
  c''4-. b'-. e'-. f'-. | d''-- e''-- f'-- e'-- | d''-> a''-> f'-> d'-> | \break
  d''-^ g''-^ f'_^ d'_^ | e''2\fermata f'_\fermata | e''4\upbow d''\downbow f'\upbow a''\downbow | \break
  e''\prall g''\mordent f'\prall a'\mordent | c'( d') a''( c''') | b'4. a'8 g'2 |
}
