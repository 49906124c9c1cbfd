-- The dates of the law and of the program's rules that client rules still wrote by hand, as rows
-- of the law's figures.

insert into :schema.cifre_lege (de_la, cod, valoare, sursa) values
    -- the work-accident rates by CAEN class of the installation's list (public.caen.tarif)
    ('2000-01-01', 'tarife_caen_lista', 0, 'tarifele de risc ale listei CAEN nu sunt cele ale anilor de dinainte de 2011'),
    ('2011-01-01', 'tarife_caen_lista', 1, 'Legea 346/2002: tarifele de risc pe clase CAEN ale listei sunt cele pe care kitul de validare D112 le cere in 2011 si 2012'),
    ('2013-01-01', 'tarife_caen_lista', 0, 'din 2013 tarifele de risc ale claselor se schimba (0111: 0,27 %), lista nu le are'),
    -- the payment evidence number of form 100 and form 102 (decl100.txt)
    ('2000-01-01', 'evidenta_plata_cu_control', 0, 'regula programului: numarul de evidenta a platii inainte de 2009 se termina in 0000, fara cifra de control'),
    ('2009-01-01', 'evidenta_plata_cu_control', 1, 'regula programului: din 2009 numarul de evidenta a platii poarta sufixul declaratiei si cifra de control'),
    -- the yield bonus of piece-work
    ('2000-01-01', 'bonus_randament_trepte', 0, 'regula programului: sporul de randament 10 % peste pragul lunii, dublat pentru bonus_dublu'),
    ('2010-09-01', 'bonus_randament_trepte', 1, 'regula programului: din septembrie 2010 sporul de randament pe trepte (80, 90, 100 %), cele ale normei prescolare pentru normaprescolar 1'),
    -- the unemployment declaration's automatic correction of the employees on technical unemployment
    ('2000-01-01', 'somaj_rectificare_somaj_tehnic', 0, 'regula programului: declaratia de somaj fara rectificarea automata a salariatilor cu somaj tehnic'),
    ('2009-03-01', 'somaj_rectificare_somaj_tehnic', 1, 'regula programului: martie - iulie 2009 declaratia de somaj ofera rectificarea automata a salariatilor cu somaj tehnic'),
    ('2009-08-01', 'somaj_rectificare_somaj_tehnic', 0, 'regula programului: din august 2009 declaratia de somaj fara rectificarea automata a salariatilor cu somaj tehnic')
on conflict (cod, de_la) do nothing;

select :schema.zv_cifre_lege_scrie();
