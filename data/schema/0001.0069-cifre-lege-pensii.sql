-- The pension-fund declaration's rules of the law by month, read by the client from the table of
-- the law's figures: the work-accident base with the sick-leave pension base from 2008.
insert into :schema.cifre_lege (de_la, cod, valoare, sursa) values
    ('2007-01-01', 'pensii_fambp_cu_baza_cas_cm', 0, 'regula programului: baza FAMBP a declaratiei de pensii fara baza CAS a concediilor'),
    ('2008-01-01', 'pensii_fambp_cu_baza_cas_cm', 1, 'regula programului: din 2008 baza FAMBP a declaratiei de pensii cuprinde baza CAS a concediilor')
on conflict (cod, de_la) do nothing;
